// Files dragged from the desktop onto the window become drag events for the page, with
// their paths. The web view's own handling of such drags (which would navigate to a
// dropped file) never sees them; drags inside the page stay with WebKit.
#include <filesystem>
#include <string>

#include "app/drop_list.h"
#include "app/shell.h"
#include "platform/text.h"

namespace glimby::app {

namespace {

using nlohmann::json;

GdkAtom uri_list_atom() { return gdk_atom_intern_static_string("text/uri-list"); }

bool is_file_drag_from_outside(GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context) != nullptr) return false;  // started inside the page
  for (GList* item = gdk_drag_context_list_targets(context); item; item = item->next) {
    if (GDK_POINTER_TO_ATOM(item->data) == uri_list_atom()) return true;
  }
  return false;
}

json position_payload(const FileDrag& drag) {
  return json{{"paths", drag.paths}, {"x", drag.x}, {"y", drag.y}};
}

void cancel_pending_leave(FileDrag& drag) {
  if (drag.pending_leave) {
    g_source_remove(drag.pending_leave);
    drag.pending_leave = 0;
  }
}

void finish_drop(Shell& shell, GdkDragContext* context, guint time) {
  FileDrag& drag = shell.drag;
  const bool accepted = drag.entered && !drag.paths.empty();
  if (accepted) emit_shell_event(shell, "drag-drop", position_payload(drag));
  gtk_drag_finish(context, accepted, FALSE, time);
  drag = FileDrag{};
}

gboolean on_drag_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
  if (!is_file_drag_from_outside(context)) return FALSE;
  FileDrag& drag = static_cast<Shell*>(data)->drag;
  cancel_pending_leave(drag);
  drag.active = true;
  drag.x = x;
  drag.y = y;
  if (!drag.data_requested) {
    // GTK hands the uri-list over only on request; drag-enter follows its arrival.
    drag.data_requested = true;
    gtk_drag_get_data(widget, context, uri_list_atom(), time);
  } else if (drag.entered) {
    emit_shell_event(*static_cast<Shell*>(data), "drag-over", position_payload(drag));
  }
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

void on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* selection,
                           guint, guint time, gpointer data) {
  Shell& shell = *static_cast<Shell*>(data);
  FileDrag& drag = shell.drag;
  if (!drag.active || !drag.data_requested) return;  // WebKit's own request
  g_signal_stop_emission_by_name(widget, "drag-data-received");

  gchar** uris = gtk_selection_data_get_uris(selection);
  drag.paths = drop_paths_from_uris(uris);
  g_strfreev(uris);
  if (!drag.entered && !drag.paths.empty()) {
    drag.entered = true;
    emit_shell_event(shell, "drag-enter", position_payload(drag));
  }
  if (drag.drop_pending) finish_drop(shell, context, time);
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
  if (!is_file_drag_from_outside(context)) return FALSE;
  Shell& shell = *static_cast<Shell*>(data);
  FileDrag& drag = shell.drag;
  cancel_pending_leave(drag);
  drag.active = true;
  drag.x = x;
  drag.y = y;
  if (drag.entered) {
    finish_drop(shell, context, time);
  } else {
    drag.drop_pending = true;
    if (!drag.data_requested) {
      drag.data_requested = true;
      gtk_drag_get_data(widget, context, uri_list_atom(), time);
    }
  }
  return TRUE;
}

void on_drag_leave(GtkWidget* widget, GdkDragContext*, guint, gpointer data) {
  Shell& shell = *static_cast<Shell*>(data);
  FileDrag& drag = shell.drag;
  if (!drag.active) return;
  g_signal_stop_emission_by_name(widget, "drag-leave");
  // GTK sends a leave right before every drop; only a leave that no drop follows at
  // once is a real one.
  cancel_pending_leave(drag);
  drag.pending_leave = g_idle_add(
      [](gpointer data) -> gboolean {
        Shell& shell = *static_cast<Shell*>(data);
        shell.drag.pending_leave = 0;
        if (shell.drag.drop_pending) return G_SOURCE_REMOVE;
        if (shell.drag.entered) emit_shell_event(shell, "drag-leave", json::object());
        shell.drag = FileDrag{};
        return G_SOURCE_REMOVE;
      },
      &shell);
}

}  // namespace

void attach_file_drops(Shell& shell) {
  GtkWidget* view = GTK_WIDGET(shell.view);
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_drag_motion), &shell);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), &shell);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data_received), &shell);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_drag_leave), &shell);
}

}  // namespace glimby::app
