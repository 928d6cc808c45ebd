/* Baseline for bench/startup: the control window "Le ravoulin 1" built
 * directly with GTK 3 and nothing else.  Same title, position, client size,
 * child positions and sizes as the real program; the caption is drawn by the
 * container's draw handler with Pango (transparent, window background behind
 * it); focus starts on the spin button.  No other logic: closing the window
 * quits.
 *
 * Build: gcc -O2 plain_gtk.c $(pkg-config --cflags --libs gtk+-3.0)
 * PLAIN_GTK_DEBUG=1 prints the allocations once the window is mapped.
 */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

#define CAPTION "Dur\xc3\xa9" "e de la ravoulance" /* UTF-8 */

static GtkWidget *spin_w, *button_w;

/* Runs before GtkFixed's own handler (the signal is run-last), so the text
 * lies under the children; returns FALSE so the children are drawn. */
static gboolean draw_caption(GtkWidget *w, cairo_t *cr, gpointer data)
{
    (void)data;
    GtkStyleContext *sc = gtk_widget_get_style_context(w);
    GdkRGBA fg;
    gtk_style_context_get_color(sc, gtk_style_context_get_state(sc), &fg);
    PangoLayout *layout = gtk_widget_create_pango_layout(w, CAPTION);
    /* Not clipped to the stored 139 x 13: the caption sizes itself to its
     * text in the theme font. */
    cairo_save(cr);
    gdk_cairo_set_source_rgba(cr, &fg);
    cairo_move_to(cr, 24, 32);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
    return FALSE;
}

static gboolean report(GtkWidget *w, GdkEvent *e, gpointer data)
{
    (void)e;
    (void)data;
    GtkAllocation a;
    printf("map-event at %.3f ms (CLOCK_MONOTONIC)\n", g_get_monotonic_time() / 1e3);
    gtk_widget_get_allocation(w, &a);
    printf("window %dx%d\n", a.width, a.height);
    gtk_widget_get_allocation(spin_w, &a);
    printf("spin   %d,%d %dx%d\n", a.x, a.y, a.width, a.height);
    gtk_widget_get_allocation(button_w, &a);
    printf("button %d,%d %dx%d\n", a.x, a.y, a.width, a.height);
    printf("focus  %s\n", gtk_window_get_focus(GTK_WINDOW(w)) == spin_w ? "spin" : "other");
    fflush(stdout);
    return FALSE;
}

int main(int argc, char **argv)
{
    gtk_init(&argc, &argv);

    /* Let the spin button and the button shrink to the stored sizes. */
    GtkCssProvider *css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css,
        "spinbutton, spinbutton entry, spinbutton button, button.plain-ok"
        " { min-height: 0; min-width: 0; padding-top: 0; padding-bottom: 0; }"
        "spinbutton entry { padding-left: 2px; padding-right: 2px; }"
        "spinbutton button { padding-left: 2px; padding-right: 2px; }",
        -1, NULL);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
        GTK_STYLE_PROVIDER(css), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);

    GtkWidget *win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(win), "Le ravoulin 1");
    gtk_window_set_default_size(GTK_WINDOW(win), 380, 79);
    gtk_window_move(GTK_WINDOW(win), 290, 175);
    g_signal_connect(win, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget *fixed = gtk_fixed_new();
    g_signal_connect(fixed, "draw", G_CALLBACK(draw_caption), NULL);
    gtk_container_add(GTK_CONTAINER(win), fixed);

    spin_w = gtk_spin_button_new_with_range(30, 600, 1);
    gtk_spin_button_set_digits(GTK_SPIN_BUTTON(spin_w), 0);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin_w), 200);
    gtk_entry_set_width_chars(GTK_ENTRY(spin_w), 1);
    gtk_widget_set_size_request(spin_w, 74, 20);
    gtk_fixed_put(GTK_FIXED(fixed), spin_w, 176, 24);

    button_w = gtk_button_new_with_label("OK");
    gtk_style_context_add_class(gtk_widget_get_style_context(button_w), "plain-ok");
    gtk_widget_set_size_request(button_w, 86, 38);
    gtk_fixed_put(GTK_FIXED(fixed), button_w, 272, 16);

    gtk_widget_show_all(fixed);
    gtk_window_set_focus(GTK_WINDOW(win), spin_w);

    const char *dbg = getenv("PLAIN_GTK_DEBUG");
    if (dbg && *dbg && *dbg != '0')
        g_signal_connect(win, "map-event", G_CALLBACK(report), NULL);

    gtk_widget_show(win);
    gtk_main();
    return 0;
}
