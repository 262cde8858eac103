/*
 * Cuts WebKit's context menu down to an allowlist of stock actions before it is shown. The handler
 * that attach_context_menu_policy registers passes each menu to trim, which asks
 * offered_in_context_menu about the plain items, calls itself for submenus and has tidy_separators
 * clean up what the removals leave. The menu is edited in place, and the handler's answer depends
 * on what remains, so the count comes last.
 */
#include "shell/window/context_menu.h"

namespace shell {
namespace {

// Separators only between items: none first, none last, never two in a row.
void tidy_separators(WebKitContextMenu* menu) {
  // With separators written as "-", the menu "- A - - B -" becomes "A - B": the first goes because
  // of this starting value, the fourth entry because it follows a kept one, the last after the
  // loop. A menu of separators alone ends up empty, which trim's count of a submenu relies on.
  bool previous_was_separator = true;  // as if one stood before the first item
  WebKitContextMenuItem* last_separator = nullptr;
  g_autoptr(GList) items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* node = items; node; node = node->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(node->data);
    if (!webkit_context_menu_item_is_separator(item)) {
      previous_was_separator = false;
      // An item follows the kept separator, so it is no longer a candidate for removal at the end.
      last_separator = nullptr;
      continue;
    }
    if (previous_was_separator) {
      webkit_context_menu_remove(menu, item);
      continue;
    }
    previous_was_separator = true;
    last_separator = item;
  }
  if (last_separator) webkit_context_menu_remove(menu, last_separator);
}

void trim(WebKitContextMenu* menu, bool developer_tools) {
  // A copy: removing an item changes the menu's own list.
  g_autoptr(GList) items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* node = items; node; node = node->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(node->data);
    if (webkit_context_menu_item_is_separator(item)) continue;
    // An item with a submenu is judged by what is left inside, not by its own action. The
    // recursive call has already tidied the submenu, so leftover separators cannot keep an empty
    // one alive.
    if (WebKitContextMenu* submenu = webkit_context_menu_item_get_submenu(item)) {
      trim(submenu, developer_tools);
      if (webkit_context_menu_get_n_items(submenu) == 0) webkit_context_menu_remove(menu, item);
      continue;
    }
    if (!offered_in_context_menu(webkit_context_menu_item_get_stock_action(item), developer_tools))
      webkit_context_menu_remove(menu, item);
  }
  // Must follow the removals, since they are what brings separators together or to an edge.
  tidy_separators(menu);
}

}  // namespace

bool offered_in_context_menu(WebKitContextMenuAction action, bool developer_tools) {
  // There is no default label, so a compiler that checks enum switches can point out an action not
  // listed here; at run time such an action is refused.
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:  // in this window, past the navigation policy
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
    case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
    case WEBKIT_CONTEXT_MENU_ACTION_STOP:
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    case WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU:
    case WEBKIT_CONTEXT_MENU_ACTION_BOLD:
    case WEBKIT_CONTEXT_MENU_ACTION_ITALIC:
    case WEBKIT_CONTEXT_MENU_ACTION_UNDERLINE:
    case WEBKIT_CONTEXT_MENU_ACTION_OUTLINE:
    case WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_CONTROLS:
    case WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_LOOP:
    case WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN:
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY:
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE:
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE:
      return true;
    case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
      return developer_tools;
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION:
    // An item with a custom action is dropped whatever its label says.
    case WEBKIT_CONTEXT_MENU_ACTION_CUSTOM:
      break;
  }
  return false;
}

void attach_context_menu_policy(WebViewEvents& events, bool developer_tools) {
  // The flag is captured by value: the choice made when attaching holds for every later menu.
  events.handle_context_menu([developer_tools](WebKitContextMenu* menu) {
    trim(menu, developer_tools);
    // True when nothing is left; for WebKit's context-menu signal, true means that no menu is
    // shown.
    return webkit_context_menu_get_n_items(menu) == 0;
  });
}

}  // namespace shell
