// Message boxes, built as plain windows: the library runs their loop itself.
#include "widgetset/gtk3/GtkInternal.h"

namespace {

// Picks the full-colour icon for the kind, then its symbolic form, and returns null when the theme
// has neither or there is no default theme, so the box then shows no image; every kind but Error
// gets the information icon.
const char* IconName(TWSPromptIcon Icon)
{
    const bool Error = Icon == TWSPromptIcon::Error;
    GtkIconTheme* Theme = gtk_icon_theme_get_default();
    const char* Name = Error ? "dialog-error" : "dialog-information";
    if (Theme && gtk_icon_theme_has_icon(Theme, Name))
        return Name;
    const char* Symbolic = Error ? "dialog-error-symbolic" : "dialog-information-symbolic";
    if (Theme && gtk_icon_theme_has_icon(Theme, Symbolic))
        return Symbolic;
    return nullptr;
}

}  // namespace

// Builds and shows the box at once and returns its handle; the answer comes later, through Answer,
// from a button, Escape, the close box or the window's loss to another client.
TWSHandle TGtkWidgetSet::CreatePrompt(const TWSPrompt& Params, std::function<void(int)> OnAnswer)
{
    auto Prompt = std::make_unique<TGtkPrompt>();
    Prompt->WS = this;
    Prompt->Id = NewHandle();
    Prompt->OnAnswer = std::move(OnAnswer);
    Prompt->EscapeResult = Params.EscapeResult;
    Prompt->CloseResult = Params.CloseResult;

    GtkWidget* Window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* W = GTK_WINDOW(Window);
    Prompt->Window = Window;
    gtk_window_set_title(W, Latin1ToUtf8(Params.Caption).c_str());
    gtk_window_set_type_hint(W, GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_resizable(W, FALSE);
    gtk_window_set_position(W, GTK_WIN_POS_CENTER);
    gtk_window_set_modal(W, TRUE);
    // FindForm gives null for a form whose window is gone, and then the box has no transient
    // parent.
    if (!NoTransient() && Params.TransientFor != 0)
        if (TGtkForm* Parent = FindForm(Params.TransientFor))
            gtk_window_set_transient_for(W, GTK_WINDOW(Parent->Window));

    GtkWidget* Body = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(Body), 12);
    gtk_container_add(GTK_CONTAINER(Window), Body);

    GtkWidget* Message = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_box_pack_start(GTK_BOX(Body), Message, TRUE, TRUE, 0);
    if (const char* Name = IconName(Params.Icon)) {
        GtkWidget* Image = gtk_image_new_from_icon_name(Name, GTK_ICON_SIZE_DIALOG);
        gtk_widget_set_valign(Image, GTK_ALIGN_START);
        gtk_box_pack_start(GTK_BOX(Message), Image, FALSE, FALSE, 0);
    }
    GtkWidget* Label = gtk_label_new(Latin1ToUtf8(Params.Text).c_str());
    gtk_label_set_line_wrap(GTK_LABEL(Label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(Label), 80);
    gtk_label_set_xalign(GTK_LABEL(Label), 0);
    gtk_widget_set_valign(Label, GTK_ALIGN_CENTER);
    gtk_box_pack_start(GTK_BOX(Message), Label, TRUE, TRUE, 0);

    GtkWidget* Row = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
    gtk_button_box_set_layout(GTK_BUTTON_BOX(Row), GTK_BUTTONBOX_END);
    gtk_box_set_spacing(GTK_BOX(Row), 6);
    gtk_box_pack_end(GTK_BOX(Body), Row, FALSE, FALSE, 0);
    // The record keeps its address when the unique_ptr moves into FPrompts, so P stays valid for
    // the signal handlers until DestroyPrompt.
    TGtkPrompt* P = Prompt.get();
    for (const TWSPromptButton& B : Params.Buttons) {
        GtkWidget* Button = gtk_button_new_with_label(Latin1ToUtf8(B.Caption).c_str());
        gtk_widget_set_can_default(Button, TRUE);
        gtk_container_add(GTK_CONTAINER(Row), Button);
        g_signal_connect(Button, "clicked", G_CALLBACK(TCallbacks::PromptClicked), P);
        P->Buttons.push_back(Button);
        P->Results.push_back(B.Result);
    }
    // An index out of range, such as -1, or 2 with two buttons, sets no default and leaves the
    // focus to the toolkit.
    if (Params.DefaultButton >= 0 && Params.DefaultButton < static_cast<int>(P->Buttons.size())) {
        GtkWidget* Default = P->Buttons[Params.DefaultButton];
        gtk_window_set_default(W, Default);
        gtk_window_set_focus(W, Default);
    }

    // Connected after the default handler, so the GdkWindow, and with it the X window that
    // WindowMade records, already exists.
    g_signal_connect_after(Window, "realize", G_CALLBACK(TCallbacks::PromptRealize), P);
    g_signal_connect(Window, "key-press-event", G_CALLBACK(TCallbacks::PromptKeyPress), P);
    g_signal_connect(Window, "delete-event", G_CALLBACK(TCallbacks::PromptDelete), P);
    FPrompts.emplace(P->Id, std::move(Prompt));

    gtk_widget_show_all(Window);
    gtk_window_present(W);
    return P->Id;
}

// An unknown handle does nothing. The record leaves the map and loses its handlers before its
// window goes, so nothing that destroying the window sets off can reach it; a pending lost notice
// is removed so it never runs on a freed record.
void TGtkWidgetSet::DestroyPrompt(TWSHandle Handle)
{
    auto It = FPrompts.find(Handle);
    if (It == FPrompts.end())
        return;
    std::unique_ptr<TGtkPrompt> Prompt = std::move(It->second);
    FPrompts.erase(It);
    GtkWidget* Window = Prompt->Window;
    ReleaseWidgets(*Prompt);
    if (Prompt->LostNotice)
        g_source_remove(Prompt->LostNotice);
    if (Window)
        TakeDown(Window);
}

// Once this has run, Window is null, so a later DestroyPrompt after WindowLost skips TakeDown and
// only frees the record.
void TGtkWidgetSet::ReleaseWidgets(TGtkPrompt& Prompt)
{
    if (!Prompt.Window)
        return;
    g_signal_handlers_disconnect_by_data(Prompt.Window, &Prompt);
    for (GtkWidget* Button : Prompt.Buttons)
        g_signal_handlers_disconnect_by_data(Button, &Prompt);
    Prompt.Window = nullptr;
    Prompt.Buttons.clear();
}

// Only the first answer counts: a click followed by Escape, or a close after a loss, reaches
// OnAnswer once.
void TGtkWidgetSet::TCallbacks::Answer(TGtkPrompt& Prompt, int Result)
{
    if (Prompt.Answered)
        return;
    Prompt.Answered = true;
    // A copy: the answer may well destroy the prompt, and with it the original.
    std::function<void(int)> OnAnswer = Prompt.OnAnswer;
    Prompt.WS->Deliver([&] { OnAnswer(Result); });
}

// Buttons and Results are filled in step, so the index of the clicked button gives its result; a
// button not in the list gives no answer.
void TGtkWidgetSet::TCallbacks::PromptClicked(GtkButton* Button, gpointer Data)
{
    auto* Prompt = static_cast<TGtkPrompt*>(Data);
    for (std::size_t I = 0; I < Prompt->Buttons.size(); ++I)
        if (Prompt->Buttons[I] == GTK_WIDGET(Button)) {
            Answer(*Prompt, Prompt->Results[I]);
            return;
        }
}

// Other keys return FALSE so the toolkit still handles them, such as Enter on the default button;
// TRUE keeps Escape from going further.
gboolean TGtkWidgetSet::TCallbacks::PromptKeyPress(GtkWidget*, GdkEventKey* Event, gpointer Data)
{
    if (Event->keyval != GDK_KEY_Escape)
        return FALSE;
    auto* Prompt = static_cast<TGtkPrompt*>(Data);
    Answer(*Prompt, Prompt->EscapeResult);
    return TRUE;
}

void TGtkWidgetSet::TCallbacks::PromptRealize(GtkWidget* Window, gpointer Data)
{
    static_cast<TGtkPrompt*>(Data)->WS->WindowMade(Window);
    GdkWindow* W = gtk_widget_get_window(Window);
    // A fixed dialog frame: no minimise, maximise or resize in the title bar.
    gdk_window_set_functions(W, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
    // A dialog with no transient parent in the application's window group is
    // taken by window managers for a transient of the whole group, and kept
    // above every window of it, the error screen kept above included. In a
    // group of its own it stacks as any other window.
    gdk_window_set_group(W, W);
}

gboolean TGtkWidgetSet::TCallbacks::PromptDelete(GtkWidget*, GdkEvent*, gpointer Data)
{
    auto* Prompt = static_cast<TGtkPrompt*>(Data);
    Answer(*Prompt, Prompt->CloseResult);
    return TRUE;  // the library destroys it
}

// A box destroyed by another client is answered as if closed from its title bar.
gboolean TGtkWidgetSet::TCallbacks::PromptLostNotice(gpointer Data)
{
    // The id is cleared first: returning G_SOURCE_REMOVE ends the source, and DestroyPrompt must
    // not remove it again.
    auto* Prompt = static_cast<TGtkPrompt*>(Data);
    Prompt->LostNotice = 0;
    Answer(*Prompt, Prompt->CloseResult);
    return G_SOURCE_REMOVE;
}
