// gen_config: checks the program's configuration and compiles it into the program.
//   gen_config app OUT.cpp NAMESPACE FUNCTION APP.json ICON.png...
//   gen_config access OUT.cpp NAMESPACE FUNCTION ACCESS.json
// Any bad value stops the build with a message naming it.

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "tools/codegen/cpp_literal.h"
#include "tools/gen_config/access_config.h"
#include "tools/gen_config/app_config.h"
#include "tools/gen_config/icon_file.h"
#include "tools/gen_config/json_object.h"

namespace {

// Malformed JSON leaves as the parser's own exception, which main catches along with ConfigError.
nlohmann::json read_json(const char* path) {
  std::ifstream in(path);
  if (!in) throw config::ConfigError("cannot read the file");
  return nlohmann::json::parse(in);
}

// Gives the part after the last slash, so conf/app.json becomes app.json and the generated source
// does not depend on the directory. The result points into the argument.
const char* file_name(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

int usage(const char* self) {
  std::fprintf(stderr,
               "usage: %s app OUT.cpp NAMESPACE FUNCTION APP.json ICON.png...\n"
               "       %s access OUT.cpp NAMESPACE FUNCTION ACCESS.json\n",
               self, self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Six counts the program name and the five arguments both modes share, so argv[1] to argv[5] can
  // be read below.
  if (argc < 6) return usage(argv[0]);
  const std::string mode = argv[1];
  const char* out = argv[2];
  const char* config_path = argv[5];
  try {
    std::string source;
    // This mode needs at least one icon, hence seven; the access mode takes exactly six, and an
    // extra argument there leads to the usage text.
    if (mode == "app" && argc >= 7) {
      std::vector<config::IconPixels> icons;
      for (int i = 6; i < argc; ++i) icons.push_back(config::read_icon(argv[i]));
      source = config::generate_app_config(read_json(config_path), icons, file_name(config_path), argv[3], argv[4]);
    } else if (mode == "access" && argc == 6) {
      source = config::generate_access_tables(read_json(config_path), argv[3], argv[4]);
    } else {
      return usage(argv[0]);
    }
    // The source is complete before the output is touched, so a configuration that fails its
    // checks leaves an earlier generated file as it was.
    if (!codegen::write_if_changed(out, source)) throw config::ConfigError(std::string("cannot write ") + out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", config_path, e.what());
    return 1;
  }
  return 0;
}
