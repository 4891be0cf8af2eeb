#include "doc_block.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace

int PageBlock(const char* path, const TDocBlock& doc, const std::string& block, bool write) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string page = text.str();
  const std::size_t b = page.find(doc.Begin);
  std::size_t e = b == std::string::npos ? b : page.find(doc.End, b);
  if (!in || e == std::string::npos) {
    std::fprintf(stderr, "%s: no %s between its markers\n", path, doc.What);
    return 1;
  }
  e += std::string(doc.End).size();
  if (e < page.size() && page[e] == '\n') ++e;
  const std::string now = page.substr(b, e - b);
  if (write) {
    page.replace(b, e - b, block);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << page;
    if (!out) return 1;
    std::printf("%s: %s written\n", path, doc.What);
    return 0;
  }
  if (now == block) {
    std::printf("%s: the %s is up to date\n", path, doc.What);
    return 0;
  }
  std::fprintf(stderr, "%s: the %s differs from what the code does now.\n", path, doc.What);
  const std::vector<std::string> have = Lines(now), want = Lines(block);
  const std::set<std::string> haveSet(have.begin(), have.end()), wantSet(want.begin(), want.end());
  for (const std::string& l : have)
    if (!wantSet.count(l)) std::fprintf(stderr, "  only in the page: %s\n", l.c_str());
  for (const std::string& l : want)
    if (!haveSet.count(l)) std::fprintf(stderr, "  only in the code: %s\n", l.c_str());
  std::fprintf(stderr, "Regenerate it with: %s\n", doc.Regenerate);
  return 1;
}
