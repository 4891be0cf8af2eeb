// Runs the fuzz target without libFuzzer: every corpus file, then a seeded
// stream of mutations of them, so the normal compiler and every test run keep
// the target honest.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [MUTATIONS]\n", argv[0]);
    return 2;
  }
  std::vector<std::vector<std::uint8_t>> corpus;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    std::ifstream in(entry.path(), std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (corpus.empty()) {
    std::fprintf(stderr, "empty corpus\n");
    return 2;
  }
  for (const auto& c : corpus) LLVMFuzzerTestOneInput(c.data(), c.size());

  const long mutations = argc > 2 ? std::atol(argv[2]) : 10000;
  const char* tokens[] = {"[Common]", "[Wheel]", "[AppList]", "[Ime]", "[CursorControl]", "=", "\n", "\t",
                          "0x", "-", "2147483648", "0xFFFFFFFF", "MarkChar1=", "KeyHide255=", "Button=",
                          "1=a\tb\tc", "\xE3\x81\x82"};
  std::mt19937 rng(20261215);
  for (long n = 0; n < mutations; ++n) {
    std::vector<std::uint8_t> data = corpus[rng() % corpus.size()];
    const int edits = 1 + rng() % 8;
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = data.empty() ? 0 : rng() % (data.size() + 1);
      switch (rng() % 4) {
        case 0:
          if (!data.empty() && at < data.size()) data[at] = static_cast<std::uint8_t>(rng());
          break;
        case 1:
          if (at < data.size()) data.erase(data.begin() + at, data.begin() + std::min(data.size(), at + rng() % 16));
          break;
        case 2: {
          const std::string t = tokens[rng() % std::size(tokens)];
          data.insert(data.begin() + at, t.begin(), t.end());
          break;
        }
        default:
          data.resize(at);  // truncation
      }
    }
    LLVMFuzzerTestOneInput(data.data(), data.size());
  }
  std::printf("%zu corpus files and %ld mutations loaded in range\n", corpus.size(), mutations);
  return 0;
}
