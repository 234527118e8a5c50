/*
 * A single function-local static; a reset assigns a fresh default-constructed one over it.
 */
#include "launcher/widget_layer.h"

WidgetLayer& widget_layer() {
    static WidgetLayer layer;
    return layer;
}

void reset_widget_layer() { widget_layer() = WidgetLayer(); }
