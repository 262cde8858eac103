// pack_pages: compiles the packaged pages into the program.
//   pack_pages OUT.cpp NAMESPACE FUNCTION PAGE_DIR FILE...
// FILE names are paths below PAGE_DIR; each becomes the key "/" + FILE.

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/codegen/cpp_literal.h"
#include "tools/pack_pages/page_packing.h"

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s OUT.cpp NAMESPACE FUNCTION PAGE_DIR FILE...\n", argv[0]);
    return 2;
  }
  try {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 5; i < argc; ++i) {
      const std::string path = std::string(argv[4]) + "/" + argv[i];
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "pack_pages: cannot read %s\n", path.c_str());
        return 1;
      }
      std::ostringstream content;
      content << in.rdbuf();
      files.emplace_back(argv[i], content.str());
    }
    const auto packed = pack::pack_pages(files);
    if (!codegen::write_if_changed(argv[1], pack::emit_table(packed, argv[2], argv[3]))) {
      std::fprintf(stderr, "pack_pages: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pack_pages: %s\n", e.what());
    return 1;
  }
  return 0;
}
