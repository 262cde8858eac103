/*
 * Joins the generated tables into one context, built on the first call and shared by later ones.
 */
#include "src/lib/app_context.h"

#include "src/lib/generated.h"

namespace qiro {

const shell::AppContext& app_context() {
  static const shell::AppContext context{&generated::app_config(), &generated::packaged_pages(),
                                         &generated::access_tables()};
  return context;
}

}  // namespace qiro
