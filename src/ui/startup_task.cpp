// The elevated log-on task with the Task Scheduler's COM objects. Windows only.
#include "ui/startup_task.h"

#include <oleauto.h>
#include <sddl.h>
#include <taskschd.h>

#include "ui/com_scope.h"

TStartupTaskApi StartupTaskApi;

namespace {

class Bstr {
 public:
  explicit Bstr(const std::wstring& s) : b_(SysAllocStringLen(s.data(), static_cast<UINT>(s.size()))) {}
  ~Bstr() { SysFreeString(b_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  operator BSTR() const { return b_; }

 private:
  BSTR b_;
};

// The scheduler on this machine, its root folder.
HRESULT RootFolder(ComPtr<ITaskService>& service, ComPtr<ITaskFolder>& root) {
  HRESULT hr = CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                reinterpret_cast<void**>(service.Out()));
  if (FAILED(hr)) return hr;
  VARIANT none{};
  VariantInit(&none);
  if (FAILED(hr = service->Connect(none, none, none, none))) return hr;
  const Bstr path(L"\\");
  return service->GetFolder(path, root.Out());
}

bool NotThere(HRESULT hr) {
  return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

}  // namespace

HRESULT RegisterStartupTask(const std::wstring& name, const std::wstring& xml) {
  ComScope com;
  if (!com.Usable()) return E_UNEXPECTED;
  ComPtr<ITaskService> service;
  ComPtr<ITaskFolder> root;
  if (const HRESULT hr = RootFolder(service, root); FAILED(hr)) return hr;
  VARIANT none{};
  VariantInit(&none);
  ComPtr<IRegisteredTask> task;
  const Bstr taskName(name), text(xml);
  return root->RegisterTask(taskName, text, TASK_CREATE_OR_UPDATE, none, none, TASK_LOGON_INTERACTIVE_TOKEN, none,
                            task.Out());
}

HRESULT DeleteStartupTask(const std::wstring& name) {
  ComScope com;
  if (!com.Usable()) return E_UNEXPECTED;
  ComPtr<ITaskService> service;
  ComPtr<ITaskFolder> root;
  if (const HRESULT hr = RootFolder(service, root); FAILED(hr)) return hr;
  const Bstr taskName(name);
  const HRESULT hr = root->DeleteTask(taskName, 0);
  return NotThere(hr) ? S_OK : hr;
}

std::wstring RegisteredTaskXml(const std::wstring& name) {
  ComScope com;
  if (!com.Usable()) return {};
  ComPtr<ITaskService> service;
  ComPtr<ITaskFolder> root;
  if (FAILED(RootFolder(service, root))) return {};
  ComPtr<IRegisteredTask> task;
  const Bstr taskName(name);
  if (FAILED(root->GetTask(taskName, task.Out())) || !task) return {};
  BSTR xml = nullptr;
  if (FAILED(task->get_Xml(&xml)) || !xml) return {};
  std::wstring out(xml, SysStringLen(xml));
  SysFreeString(xml);
  return out;
}

std::wstring CurrentUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  std::wstring out;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buf(size, '\0');
  if (size && GetTokenInformation(token, TokenUser, buf.data(), size, &size)) {
    wchar_t* text = nullptr;
    if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buf.data())->User.Sid, &text)) {
      out = text;
      LocalFree(text);
    }
  }
  CloseHandle(token);
  return out;
}
