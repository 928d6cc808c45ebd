// Forms (a GtkWindow holding a GtkLayout as its client area) and the native
// controls placed on them.
#include "widgetset/gtk3/GtkInternal.h"

#include <algorithm>
#include <cmath>

namespace {

int Positive(int V) { return std::max(V, 1); }

TShiftState ShiftFromState(guint State, GdkKeymap* Keymap)
{
    GdkModifierType Mods = static_cast<GdkModifierType>(State);
    guint AltGrMask = GDK_MOD5_MASK;
    if (Keymap) {
        gdk_keymap_add_virtual_modifiers(Keymap, &Mods);
        AltGrMask |= gdk_keymap_get_modifier_mask(Keymap, GDK_MODIFIER_INTENT_SHIFT_GROUP);
    }
    TShiftState Shift;
    if (Mods & GDK_SHIFT_MASK)
        Shift.Include(ssShift);
    if (Mods & GDK_CONTROL_MASK)
        Shift.Include(ssCtrl);
    if (Mods & GDK_MOD1_MASK)
        Shift.Include(ssAlt);
    if (Mods & AltGrMask)
        Shift.Include(ssAltGr);
    if (Mods & GDK_SUPER_MASK)
        Shift.Include(ssSuper);
    if (Mods & GDK_BUTTON1_MASK)
        Shift.Include(ssLeft);
    if (Mods & GDK_BUTTON2_MASK)
        Shift.Include(ssMiddle);
    if (Mods & GDK_BUTTON3_MASK)
        Shift.Include(ssRight);
    return Shift;
}

bool IsIconified(GtkWidget* Window)
{
    GdkWindow* W = gtk_widget_get_window(Window);
    return W && (gdk_window_get_state(W) & GDK_WINDOW_STATE_ICONIFIED);
}

bool IsMaximized(GtkWidget* Window)
{
    GdkWindow* W = gtk_widget_get_window(Window);
    return W && (gdk_window_get_state(W) & GDK_WINDOW_STATE_MAXIMIZED);
}

// How long a change of the maximised state waits for the size that goes with it.
constexpr guint StateSettleTime = 60;

}  // namespace

TGtkForm* TGtkWidgetSet::FindForm(TWSHandle Form) const
{
    auto It = FForms.find(Form);
    return It == FForms.end() || !It->second->Window ? nullptr : It->second.get();
}

TGtkControl* TGtkWidgetSet::FindControl(TWSHandle Control) const
{
    auto It = FControls.find(Control);
    return It == FControls.end() ? nullptr : It->second.get();
}

TWSHandle TGtkWidgetSet::CreateForm(TWSWindowSink& Sink, const TWSFormParams& Params)
{
    auto Form = std::make_unique<TGtkForm>();
    Form->WS = this;
    Form->Id = NewHandle();
    Form->Sink = &Sink;
    Form->Color = Params.Color;
    Form->State = Params.State;

    GtkWidget* Window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* W = GTK_WINDOW(Window);
    Form->Window = Window;
    gtk_window_set_title(W, Latin1ToUtf8(Params.Caption).c_str());
    gtk_window_set_decorated(W, Params.Decorated);
    // A window of fixed size cannot be maximised by the window manager, and a
    // frameless one has no frame to be resized by anyway.
    bool Resizable = Params.Sizeable || !Params.Decorated || Params.State == TWSWindowState::Maximized;
    gtk_window_set_resizable(W, Resizable);
    if (Params.StayOnTop)
        gtk_window_set_keep_above(W, TRUE);
    gtk_window_move(W, Params.Bounds.Left, Params.Bounds.Top);
    TSize Client{Positive(Params.Bounds.Width()), Positive(Params.Bounds.Height())};
    gtk_window_set_default_size(W, Client.Width, Client.Height);
    if (Params.Decorated && !(Params.SystemMenu && Params.MinimizeBox && Params.MaximizeBox)) {
        unsigned F = GDK_FUNC_MOVE;
        if (Resizable)
            F |= GDK_FUNC_RESIZE;
        if (Params.MinimizeBox)
            F |= GDK_FUNC_MINIMIZE;
        if (Params.MaximizeBox)
            F |= GDK_FUNC_MAXIMIZE;
        if (Params.SystemMenu)
            F |= GDK_FUNC_CLOSE;
        Form->LimitFunctions = true;
        Form->Functions = static_cast<GdkWMFunction>(F);
    }
    if (Params.State == TWSWindowState::Maximized)
        gtk_window_maximize(W);
    else if (Params.State == TWSWindowState::Minimized)
        gtk_window_iconify(W);

    GtkWidget* Layout = gtk_layout_new(nullptr, nullptr);
    Form->Layout = Layout;
    // The client area asks for nothing, so that the window keeps the size asked for.
    gtk_widget_set_size_request(Layout, 1, 1);
    gtk_widget_add_events(Layout, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    gtk_container_add(GTK_CONTAINER(Window), Layout);

    Form->Reported = Client;
    Form->ReportedMaximized = Params.State == TWSWindowState::Maximized;

    TGtkForm* F = Form.get();
    g_signal_connect(Window, "delete-event", G_CALLBACK(TCallbacks::FormDelete), F);
    g_signal_connect(Window, "focus-in-event", G_CALLBACK(TCallbacks::FormFocusIn), F);
    g_signal_connect(Window, "key-press-event", G_CALLBACK(TCallbacks::FormKeyPress), F);
    g_signal_connect(Window, "window-state-event", G_CALLBACK(TCallbacks::FormWindowState), F);
    g_signal_connect_after(Window, "realize", G_CALLBACK(TCallbacks::FormRealize), F);
    if (Params.StayOnTop)
        g_signal_connect(Window, "map-event", G_CALLBACK(TCallbacks::FormMapped), F);
    g_signal_connect(Layout, "size-allocate", G_CALLBACK(TCallbacks::LayoutAllocate), F);
    g_signal_connect(Layout, "draw", G_CALLBACK(TCallbacks::LayoutDraw), F);
    g_signal_connect(Layout, "button-press-event", G_CALLBACK(TCallbacks::LayoutButton), F);
    g_signal_connect(Layout, "button-release-event", G_CALLBACK(TCallbacks::LayoutButton), F);

    FForms.emplace(F->Id, std::move(Form));
    return F->Id;
}

void TGtkWidgetSet::DestroyForm(TWSHandle Handle)
{
    auto It = FForms.find(Handle);
    if (It == FForms.end())
        return;
    std::unique_ptr<TGtkForm> Form = std::move(It->second);
    FForms.erase(It);
    GtkWidget* Window = Form->Window;
    ReleaseWidgets(*Form);
    for (TWSHandle C : Form->Controls)
        FControls.erase(C);
    if (Form->LostNotice)
        g_source_remove(Form->LostNotice);
    if (Window)
        TakeDown(Window);
}

void TGtkWidgetSet::ReleaseWidgets(TGtkForm& Form)
{
    for (TWSHandle C : Form.Controls) {
        TGtkControl* Control = FindControl(C);
        if (!Control || !Control->Widget)
            continue;
        if (Control->Spin)
            Control->LastValue = gtk_spin_button_get_value(GTK_SPIN_BUTTON(Control->Widget));
        g_signal_handlers_disconnect_by_data(Control->Widget, Control);
        Control->Widget = nullptr;
    }
    if (Form.StateCheck) {
        g_source_remove(Form.StateCheck);
        Form.StateCheck = 0;
    }
    if (Form.Window) {
        g_signal_handlers_disconnect_by_data(Form.Window, &Form);
        g_signal_handlers_disconnect_by_data(Form.Layout, &Form);
    }
    Form.Window = Form.Layout = nullptr;
}

void TGtkWidgetSet::ShowForm(TWSHandle Handle, bool Modal, TWSHandle TransientFor)
{
    TGtkForm* Form = FindForm(Handle);
    if (!Form)
        return;
    GtkWindow* W = GTK_WINDOW(Form->Window);
    gtk_window_set_modal(W, Modal);
    GtkWindow* Parent = nullptr;
    if (!NoTransient() && TransientFor != 0 && TransientFor != Handle)
        if (TGtkForm* P = FindForm(TransientFor))
            Parent = GTK_WINDOW(P->Window);
    gtk_window_set_transient_for(W, Parent);
    gtk_widget_show_all(Form->Window);
    // Presenting would undo an iconic start.
    if (Form->State != TWSWindowState::Minimized)
        gtk_window_present(W);
}

void TGtkWidgetSet::HideForm(TWSHandle Handle)
{
    if (TGtkForm* Form = FindForm(Handle))
        gtk_widget_hide(Form->Window);
}

void TGtkWidgetSet::SetWindowState(TWSHandle Handle, TWSWindowState State)
{
    TGtkForm* Form = FindForm(Handle);
    if (!Form)
        return;
    GtkWindow* W = GTK_WINDOW(Form->Window);
    Form->State = State;
    // Deiconifying a mapped window that is not iconic would raise it.
    bool Iconic = !gtk_widget_get_realized(Form->Window) || IsIconified(Form->Window);
    switch (State) {
    case TWSWindowState::Normal:
        if (Iconic)
            gtk_window_deiconify(W);
        gtk_window_unmaximize(W);
        break;
    case TWSWindowState::Minimized:
        gtk_window_iconify(W);
        break;
    case TWSWindowState::Maximized:
        if (Iconic)
            gtk_window_deiconify(W);
        // The window manager refuses to maximise a window of fixed size.
        gtk_window_set_resizable(W, TRUE);
        gtk_window_maximize(W);
        break;
    }
}

void TGtkWidgetSet::SetCaption(TWSHandle Handle, std::string_view Caption)
{
    if (TGtkForm* Form = FindForm(Handle))
        gtk_window_set_title(GTK_WINDOW(Form->Window), Latin1ToUtf8(Caption).c_str());
}

void TGtkWidgetSet::ActivateForm(TWSHandle Handle)
{
    TGtkForm* Form = FindForm(Handle);
    // Activating an iconic window would restore it: only SetWindowState does that.
    if (Form && gtk_widget_get_visible(Form->Window) && !IsIconified(Form->Window))
        gtk_window_present(GTK_WINDOW(Form->Window));
}

void TGtkWidgetSet::Invalidate(TWSHandle Handle)
{
    if (TGtkForm* Form = FindForm(Handle))
        gtk_widget_queue_draw(Form->Layout);
}

TGtkControl* TGtkWidgetSet::AddControl(TWSHandle FormHandle, TWSControlSink& Sink, const TRect& Bounds,
                                       void* WidgetPtr, bool Spin)
{
    auto* Widget = static_cast<GtkWidget*>(WidgetPtr);
    TGtkForm* Form = FindForm(FormHandle);
    if (!Form) {
        g_object_ref_sink(Widget);
        g_object_unref(Widget);
        return nullptr;
    }
    auto Control = std::make_unique<TGtkControl>();
    Control->WS = this;
    Control->Id = NewHandle();
    Control->Form = FormHandle;
    Control->Sink = &Sink;
    Control->Widget = Widget;
    Control->Spin = Spin;
    gtk_style_context_add_class(gtk_widget_get_style_context(Widget), FixedSizeClass);
    gtk_widget_set_size_request(Widget, Positive(Bounds.Width()), Positive(Bounds.Height()));
    gtk_layout_put(GTK_LAYOUT(Form->Layout), Widget, Bounds.Left, Bounds.Top);
    gtk_widget_show_all(Widget);
    g_signal_connect(Widget, "focus-in-event", G_CALLBACK(TCallbacks::ControlFocusIn), Control.get());
    Form->Controls.push_back(Control->Id);
    TGtkControl* C = Control.get();
    FControls.emplace(C->Id, std::move(Control));
    return C;
}

TWSHandle TGtkWidgetSet::CreateButton(TWSHandle Form, TWSControlSink& Sink, const TWSButtonParams& Params)
{
    GtkWidget* Button = gtk_button_new_with_label(Latin1ToUtf8(Params.Caption).c_str());
    TGtkControl* C = AddControl(Form, Sink, Params.Bounds, Button, false);
    if (!C)
        return 0;
    g_signal_connect(Button, "clicked", G_CALLBACK(TCallbacks::ControlClicked), C);
    return C->Id;
}

TWSHandle TGtkWidgetSet::CreateSpinEdit(TWSHandle Form, TWSControlSink& Sink, const TWSSpinEditParams& Params)
{
    GtkAdjustment* Range = gtk_adjustment_new(Params.Value, Params.Min, Params.Max, Params.Increment,
                                              Params.Increment * 10, 0);
    GtkWidget* Spin = gtk_spin_button_new(Range, 1, 0);
    gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(Spin), TRUE);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(Spin), Params.Value);
    TGtkControl* C = AddControl(Form, Sink, Params.Bounds, Spin, true);
    return C ? C->Id : 0;
}

void TGtkWidgetSet::SetControlBounds(TWSHandle Handle, const TRect& Bounds)
{
    TGtkControl* C = FindControl(Handle);
    TGtkForm* Form = C && C->Widget ? FindForm(C->Form) : nullptr;
    if (!Form)
        return;
    gtk_layout_move(GTK_LAYOUT(Form->Layout), C->Widget, Bounds.Left, Bounds.Top);
    gtk_widget_set_size_request(C->Widget, Positive(Bounds.Width()), Positive(Bounds.Height()));
}

void TGtkWidgetSet::SetSpinEditParams(TWSHandle Handle, const TWSSpinEditParams& Params)
{
    TGtkControl* C = FindControl(Handle);
    if (!C || !C->Spin)
        return;
    if (!C->Widget) {
        C->LastValue = Params.Value;
        return;
    }
    GtkSpinButton* Spin = GTK_SPIN_BUTTON(C->Widget);
    gtk_spin_button_set_range(Spin, Params.Min, Params.Max);
    gtk_spin_button_set_increments(Spin, Params.Increment, Params.Increment * 10);
    gtk_spin_button_set_value(Spin, Params.Value);
    SetControlBounds(Handle, Params.Bounds);
}

double TGtkWidgetSet::SpinEditValue(TWSHandle Handle)
{
    TGtkControl* C = FindControl(Handle);
    if (!C || !C->Spin)
        return 0;
    if (!C->Widget)
        return C->LastValue;
    GtkSpinButton* Spin = GTK_SPIN_BUTTON(C->Widget);
    // Takes in what was typed but not yet committed.
    gtk_spin_button_update(Spin);
    return gtk_spin_button_get_value(Spin);
}

void TGtkWidgetSet::SetFocus(TWSHandle Handle)
{
    TGtkControl* C = FindControl(Handle);
    TGtkForm* Form = C && C->Widget ? FindForm(C->Form) : nullptr;
    if (!Form)
        return;
    if (gtk_widget_get_mapped(Form->Window))
        gtk_widget_grab_focus(C->Widget);
    else
        gtk_window_set_focus(GTK_WINDOW(Form->Window), C->Widget);
}

// The callbacks. Each copies what it needs before entering the library, which
// may destroy the form (and so the record) before it returns.

gboolean TGtkWidgetSet::TCallbacks::FormDelete(GtkWidget*, GdkEvent*, gpointer Data)
{
    auto* Form = static_cast<TGtkForm*>(Data);
    TWSWindowSink* Sink = Form->Sink;
    Form->WS->Deliver([Sink] { Sink->WSCloseRequest(); });
    return TRUE;  // the library decides whether and when the window goes
}

// The library hears of a window destroyed by another client as of a close request.
gboolean TGtkWidgetSet::TCallbacks::FormLostNotice(gpointer Data)
{
    auto* Form = static_cast<TGtkForm*>(Data);
    Form->LostNotice = 0;
    TWSWindowSink* Sink = Form->Sink;
    Form->WS->Deliver([Sink] { Sink->WSCloseRequest(); });
    return G_SOURCE_REMOVE;
}

gboolean TGtkWidgetSet::TCallbacks::FormFocusIn(GtkWidget*, GdkEvent*, gpointer Data)
{
    auto* Form = static_cast<TGtkForm*>(Data);
    TWSWindowSink* Sink = Form->Sink;
    Form->WS->Deliver([Sink] { Sink->WSFocusIn(); });
    return FALSE;
}

gboolean TGtkWidgetSet::TCallbacks::FormKeyPress(GtkWidget*, GdkEventKey* Event, gpointer Data)
{
    auto* Form = static_cast<TGtkForm*>(Data);
    GdkKeymap* Keymap = gdk_keymap_get_for_display(gdk_window_get_display(Event->window));
    TWSKeyStroke Key;
    Key.KeySym = Event->keyval;
    // The event's string is the typed text in the locale's encoding: the
    // keyval's character, turned into a control character when Ctrl is held,
    // converted with g_locale_from_utf8 (empty when the locale cannot hold it).
    // Its documentation calls it deprecated, but nothing else in GTK 3 gives
    // that text and it compiles without a warning. A NUL (Ctrl with @, 2 or the
    // space bar) types nothing.
    if (Event->string)
        for (gint I = 0; I < Event->length; ++I)
            if (Event->string[I] != '\0')
                Key.Text += Event->string[I];
    Key.Shift = ShiftFromState(Event->state, Keymap);
    guint Keyval = 0;
    gint Group = 0, Level = 0;
    GdkModifierType Consumed;
    if (gdk_keymap_translate_keyboard_state(Keymap, Event->hardware_keycode, static_cast<GdkModifierType>(Event->state),
                                            Event->group, &Keyval, &Group, &Level, &Consumed))
        Key.AlternateGroup = Level >= 2 || Group > 0;
    bool Consumes = false;
    TGtkWidgetSet* WS = Form->WS;
    TWSHandle Id = Form->Id;
    TWSWindowSink* Sink = Form->Sink;
    WS->Deliver([&] { Consumes = Sink->WSKeyPress(Key); });
    if (Consumes)
        return TRUE;
    bool Tab = Event->keyval == GDK_KEY_Tab || Event->keyval == GDK_KEY_ISO_Left_Tab || Event->keyval == GDK_KEY_KP_Tab;
    if (Tab && !(Event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)))
        if (TGtkForm* Still = WS->FindForm(Id))
            return MoveFocus(*WS, *Still, !(Event->state & GDK_SHIFT_MASK));
    return FALSE;
}

// The toolkit would order the controls by position; the tab order is the
// order in which they were created.
gboolean TGtkWidgetSet::TCallbacks::MoveFocus(TGtkWidgetSet& WS, TGtkForm& Form, bool Forward)
{
    std::vector<GtkWidget*> Stops;
    for (TWSHandle H : Form.Controls)
        if (TGtkControl* C = WS.FindControl(H))
            if (gtk_widget_get_can_focus(C->Widget) && gtk_widget_is_visible(C->Widget) &&
                gtk_widget_is_sensitive(C->Widget))
                Stops.push_back(C->Widget);
    if (Stops.empty())
        return FALSE;
    GtkWidget* Focus = gtk_window_get_focus(GTK_WINDOW(Form.Window));
    auto It = std::find(Stops.begin(), Stops.end(), Focus);
    std::size_t Next;
    if (It == Stops.end())
        Next = Forward ? 0 : Stops.size() - 1;
    else if (Forward)
        Next = (static_cast<std::size_t>(It - Stops.begin()) + 1) % Stops.size();
    else
        Next = (static_cast<std::size_t>(It - Stops.begin()) + Stops.size() - 1) % Stops.size();
    gtk_widget_grab_focus(Stops[Next]);
    return TRUE;
}

void TGtkWidgetSet::TCallbacks::Resized(TGtkForm& Form, TSize Size, bool Maximized)
{
    Form.Reported = Size;
    Form.ReportedMaximized = Maximized;
    TWSWindowSink* Sink = Form.Sink;
    Form.WS->Deliver([=] { Sink->WSResize(Size, Maximized); });
}

// The size and the maximised state come in separate events. Under openbox a
// maximise or restore of a mapped window brings the state first and the new
// size after it; other window managers may send them the other way round.
// The size is reported from the client area's allocation, with the state read
// at that moment. A change of the maximised state alone is looked at a little
// later, once the size that usually follows it has been reported, and is
// reported with the current size only if it still differs from what was
// reported last. Nothing is reported while the window is not mapped: its
// allocation then is the toolkit's guess, and its state the withdrawn one.
void TGtkWidgetSet::TCallbacks::LayoutAllocate(GtkWidget*, GdkRectangle* Allocation, gpointer Data)
{
    auto* Form = static_cast<TGtkForm*>(Data);
    TSize Size{Allocation->width, Allocation->height};
    if (!gtk_widget_get_mapped(Form->Window) || Size == Form->Reported)
        return;
    Resized(*Form, Size, IsMaximized(Form->Window));
}

gboolean TGtkWidgetSet::TCallbacks::FormWindowState(GtkWidget*, GdkEventWindowState* Event, gpointer Data)
{
    auto* Form = static_cast<TGtkForm*>(Data);
    if ((Event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) && Form->StateCheck == 0)
        Form->StateCheck = g_timeout_add(StateSettleTime, TCallbacks::StateSettled, Form);
    return FALSE;
}

gboolean TGtkWidgetSet::TCallbacks::StateSettled(gpointer Data)
{
    auto* Form = static_cast<TGtkForm*>(Data);
    Form->StateCheck = 0;
    if (gtk_widget_get_mapped(Form->Window)) {
        TSize Size{gtk_widget_get_allocated_width(Form->Layout), gtk_widget_get_allocated_height(Form->Layout)};
        bool Maximized = IsMaximized(Form->Window);
        if (Size != Form->Reported || Maximized != Form->ReportedMaximized)
            Resized(*Form, Size, Maximized);
    }
    return G_SOURCE_REMOVE;
}

void TGtkWidgetSet::TCallbacks::FormRealize(GtkWidget* Window, gpointer Data)
{
    auto* Form = static_cast<TGtkForm*>(Data);
    Form->WS->WindowMade(Window);
    if (Form->LimitFunctions)
        gdk_window_set_functions(gtk_widget_get_window(Window), Form->Functions);
}

// Some window managers (fluxbox) put a transient window in its parent's layer
// when they map it, and drop the keep-above state asked for before the map.
// Asked for again once the window is managed, it holds there too.
gboolean TGtkWidgetSet::TCallbacks::FormMapped(GtkWidget* Window, GdkEvent*, gpointer)
{
    gtk_window_set_keep_above(GTK_WINDOW(Window), TRUE);
    return FALSE;
}

gboolean TGtkWidgetSet::TCallbacks::LayoutDraw(GtkWidget* Layout, cairo_t* Cr, gpointer Data)
{
    auto* Form = static_cast<TGtkForm*>(Data);
    if (!gtk_cairo_should_draw_window(Cr, gtk_layout_get_bin_window(GTK_LAYOUT(Layout))))
        return FALSE;
    TGtkWidgetSet* WS = Form->WS;
    TWSWindowSink* Sink = Form->Sink;
    {
        TCairoCanvas Canvas(Cr, gtk_widget_get_pango_context(Layout), *WS->FShared, *WS);
        Canvas.FillRect(TRect::FromBounds(0, 0, gtk_widget_get_allocated_width(Layout),
                                          gtk_widget_get_allocated_height(Layout)),
                        Form->Color);
        WS->Deliver([&] { Sink->WSPaint(Canvas); });
    }
    return FALSE;  // the controls are drawn over the painting
}

gboolean TGtkWidgetSet::TCallbacks::LayoutButton(GtkWidget* Layout, GdkEventButton* Event, gpointer Data)
{
    auto* Form = static_cast<TGtkForm*>(Data);
    // The toolkit's extra double- and triple-click events are no presses.
    if (Event->type == GDK_2BUTTON_PRESS || Event->type == GDK_3BUTTON_PRESS)
        return TRUE;
    // A release that a native control let through is not the client area's.
    if (Event->button < 1 || Event->button > 3 || Event->window != gtk_layout_get_bin_window(GTK_LAYOUT(Layout)))
        return FALSE;
    TWSMouseInput Input;
    Input.Press = Event->type == GDK_BUTTON_PRESS;
    Input.Button = Event->button == 1 ? mbLeft : Event->button == 2 ? mbMiddle : mbRight;
    double X = Event->x, Y = Event->y;
    Input.Pos = {static_cast<int>(std::floor(X)), static_cast<int>(std::floor(Y))};

    // The state is the one before the event: make it the one after it.
    guint ButtonMask = Event->button == 1 ? GDK_BUTTON1_MASK : Event->button == 2 ? GDK_BUTTON2_MASK : GDK_BUTTON3_MASK;
    guint State = Input.Press ? (Event->state | ButtonMask) : (Event->state & ~ButtonMask);
    Input.Shift = ShiftFromState(State, gdk_keymap_get_for_display(gdk_window_get_display(Event->window)));
    if (Input.Press) {
        gint Time = 400, Distance = 5;
        g_object_get(gtk_widget_get_settings(Layout), "gtk-double-click-time", &Time, "gtk-double-click-distance",
                     &Distance, nullptr);
        bool Repeat = Form->PressCount > 0 && Event->button == Form->LastPressButton &&
                      Event->time - Form->LastPressTime <= static_cast<guint32>(Time) &&
                      std::abs(X - Form->LastPressX) <= Distance && std::abs(Y - Form->LastPressY) <= Distance;
        Form->PressCount = Repeat && Form->PressCount < 4 ? Form->PressCount + 1 : 1;
        Form->LastPressButton = Event->button;
        Form->LastPressTime = Event->time;
        Form->LastPressX = X;
        Form->LastPressY = Y;
        if (Form->PressCount == 2)
            Input.Shift.Include(ssDouble);
        else if (Form->PressCount == 3)
            Input.Shift.Include(ssTriple);
        else if (Form->PressCount == 4)
            Input.Shift.Include(ssQuad);
    }
    TWSWindowSink* Sink = Form->Sink;
    Form->WS->Deliver([&] { Sink->WSMouse(Input); });
    return TRUE;
}

void TGtkWidgetSet::TCallbacks::ControlClicked(GtkButton*, gpointer Data)
{
    auto* Control = static_cast<TGtkControl*>(Data);
    TWSControlSink* Sink = Control->Sink;
    Control->WS->Deliver([Sink] { Sink->WSClicked(); });
}

gboolean TGtkWidgetSet::TCallbacks::ControlFocusIn(GtkWidget*, GdkEvent*, gpointer Data)
{
    auto* Control = static_cast<TGtkControl*>(Data);
    TWSControlSink* Sink = Control->Sink;
    Control->WS->Deliver([Sink] { Sink->WSFocusIn(); });
    return FALSE;
}
