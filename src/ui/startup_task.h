// The elevated log-on task in the Task Scheduler's root folder, through its
// COM interface (ITaskService): registered from the XML of
// ui/logic/startup_plan.h, found and deleted by name only. Windows only.
#pragma once

#include <windows.h>

#include <string>

// Creates or replaces the task; the user's interactive token, so no
// password is stored. Answers the scheduler's HRESULT (E_ACCESSDENIED when
// this process may not register a task that runs elevated).
HRESULT RegisterStartupTask(const std::wstring& name, const std::wstring& xml);
// Deletes the task of that name; a task that is not there counts as deleted.
HRESULT DeleteStartupTask(const std::wstring& name);
// The XML the scheduler holds for the task, or empty when there is none.
std::wstring RegisteredTaskXml(const std::wstring& name);
// The SID of this process's user, as the task's UserId wants it.
std::wstring CurrentUserSid();

// What Save calls; tests put recorders in.
struct TStartupTaskApi {
  HRESULT (*Register)(const std::wstring& name, const std::wstring& xml) = RegisterStartupTask;
  HRESULT (*Delete)(const std::wstring& name) = DeleteStartupTask;
};
extern TStartupTaskApi StartupTaskApi;
