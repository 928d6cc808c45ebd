// Windows: the form class that window classes derive from.
#pragma once

#include "controls/Control.h"

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using enum TFormBorderStyle;
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
using enum TBorderIcon;
enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop, fsSplash, fsSystemStayOnTop };
using enum TFormStyle;
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
using enum TPosition;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;

// Scroll bars of a window; only their settings are kept.
class TControlScrollBar : public TPersistent {
public:
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }
    int Page() const { return FPage; }
    void SetPage(int Value) { FPage = Value; }
    void SetRange(int Value) { FRange = Value; }
    void SetVisible(bool Value) { FVisible = Value; }

private:
    int FPage = 0;
    int FRange = 0;
    bool FVisible = true;
};

class TCustomForm : public TWinControl, private TWSWindowSink {
public:
    explicit TCustomForm(TComponent* Owner);
    ~TCustomForm() override;

    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }

    // Reads the descriptions of the classes from the one below TForm down to
    // this window's own class. The second step of a window's construction.
    void ReadDescriptions();

    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value) { FBorderStyle = Value; }
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value) { FBorderIcons = Value; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value) { FFormStyle = Value; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Value) { FActiveControl = Value; }
    TControlScrollBar& HorzScrollBar() { return FHorzScrollBar; }
    TControlScrollBar& VertScrollBar() { return FVertScrollBar; }

    TSize ClientSize() const override { return FClientSize; }
    int ClientWidth() const { return FClientSize.Width; }
    int ClientHeight() const { return FClientSize.Height; }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    void SetBounds(int Left, int Top, int Width, int Height) override;

    void SetVisible(bool Value) override;
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Shown in the window system, not only flagged visible.
    bool Showing() const { return FShowing; }
    bool InModalShowing() const { return FModal; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    TModalResult ShowModal();
    // A window in modal showing only gets the result mrCancel.
    void Close();
    bool CloseQuery();

    TNotifyEvent OnActivate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;

    void CreateHandle(TWSHandle ParentHandle = 0) override;
    void DestroyHandle() override;
    // Moves the focus to the next (or previous) windowed control in tab order.
    void SelectNext(bool Forward);
    // The windowed control that has the keyboard focus, or null.
    TWinControl* FocusedControl() const { return FFocusedControl; }
    void ControlFocused(TWinControl* Control);

private:
    // Window-system events.
    void WSPaint(TWSCanvas& Canvas) override;
    void WSCloseRequest() override;
    void WSFocusIn() override;
    void WSResize(TSize ClientSize, bool Maximized) override;
    bool WSKeyPress(const TWSKeyStroke& Key) override;
    void WSMouse(const TWSMouseInput& Input) override;

    void EndModal(TCustomForm* PreviousActive);
    void CloseModal();
    TWSFormParams WSParams() const;
    std::vector<TWinControl*> TabList() const;

    TWindowState FWindowState = wsNormal;
    TWindowState FHandleState = wsNormal;  // the state the window-system window has been given
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    bool FKeyPreview = false;
    int FPixelsPerInch = 96;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    TControl* FClickCandidate = nullptr;
    TControlScrollBar FHorzScrollBar;
    TControlScrollBar FVertScrollBar;
    TSize FClientSize;
    TRect FNormalBounds;  // the bounds of the normal state, kept while maximised
    bool FShowing = false;
    bool FModal = false;
    bool FShowWhenLoaded = false;  // Visible as a description set it
    TModalResult FModalResult = mrNone;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
    static const TClassInfo& ClassInfo();
    const TClassInfo& ClassType() const override { return ClassInfo(); }
};
