// The program's start and end on the in-memory widget set: who is freed when,
// which message boxes opened, and what a death test's child process saw.
#pragma once

#include "ProgramFixture.h"
#include "classes/Component.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// A component that calls back when the window owning it frees it.
class TFreeProbe final : public TComponent {
public:
    TFreeProbe(TComponent* Owner, std::function<void()> OnFree) : TComponent(Owner), FOnFree(std::move(OnFree)) {}
    ~TFreeProbe() override { FOnFree(); }

private:
    std::function<void()> FOnFree;
};

// What a death test's child saw, passed back through two files: its standard
// output, and every message box that opened.
class TChildReport {
public:
    TChildReport()
    {
        static int Count = 0;
        const std::string Base = ::testing::TempDir() + "startup_tests_" + std::to_string(::getpid()) + "_" +
                                 std::to_string(++Count);
        FStdout = Base + ".out";
        FBoxes = Base + ".boxes";
        Remove();
    }
    ~TChildReport() { Remove(); }
    TChildReport(const TChildReport&) = delete;
    TChildReport& operator=(const TChildReport&) = delete;

    // In the child.
    void CaptureStdout() const
    {
        std::fflush(stdout);
        const int Fd = ::open(FStdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(Fd, STDOUT_FILENO);
        ::close(Fd);
    }
    void RecordBox(const TWSPrompt& P) const
    {
        std::ofstream Out(FBoxes, std::ios::binary | std::ios::app);
        Out << P.Caption << Unit << P.Text << Unit << static_cast<int>(P.Icon) << Unit << P.EscapeResult << Unit
            << P.CloseResult;
        for (const TWSPromptButton& B : P.Buttons)
            Out << Unit << B.Caption << Unit << B.Result;
        Out << Record;
    }

    // In the parent, once the child has ended.
    std::string Stdout() const { return Read(FStdout); }
    std::vector<TWSPrompt> Boxes() const
    {
        std::vector<TWSPrompt> Boxes;
        for (const std::string& Line : Split(Read(FBoxes), Record)) {
            const std::vector<std::string> F = Split(Line, Unit);
            if (F.size() < 5 || F.size() % 2 == 0) {
                ADD_FAILURE() << "malformed box record";
                continue;
            }
            TWSPrompt P;
            P.Caption = F[0];
            P.Text = F[1];
            P.Icon = static_cast<TWSPromptIcon>(std::stoi(F[2]));
            P.EscapeResult = std::stoi(F[3]);
            P.CloseResult = std::stoi(F[4]);
            for (std::size_t I = 5; I + 1 < F.size(); I += 2)
                P.Buttons.push_back({F[I], std::stoi(F[I + 1])});
            Boxes.push_back(std::move(P));
        }
        return Boxes;
    }

private:
    static constexpr char Unit = '\x1f';
    static constexpr char Record = '\x1e';

    static std::string Read(const std::string& Path)
    {
        std::ifstream In(Path, std::ios::binary);
        return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    }
    // Records each end in their separator; units are only separated by theirs,
    // so a unit separator at the very end leaves an empty last field.
    static std::vector<std::string> Split(const std::string& S, char Sep)
    {
        std::vector<std::string> Pieces;
        std::string Piece;
        std::istringstream In(S);
        while (std::getline(In, Piece, Sep))
            Pieces.push_back(Piece);
        if (!S.empty() && S.back() == Sep && Sep == Unit)
            Pieces.emplace_back();
        return Pieces;
    }
    void Remove() const
    {
        std::remove(FStdout.c_str());
        std::remove(FBoxes.c_str());
    }

    std::string FStdout;
    std::string FBoxes;
};

using TPickAnswer = int (*)(const TWSPrompt&);

// Answers box H, even when another box has opened over it since.
inline void AnswerBox(TMemoryWidgetSet& WS, TWSHandle H, int Answer)
{
    if (const auto* Box = WS.Prompt(H); Box && Box->Open)
        Box->OnAnswer(Answer);
}

class StartupFixture : public ProgramFixture {
protected:
    struct TFreed {
        std::string Window;
        bool ApplicationAlive;
        bool WidgetSetAlive;
    };
    struct TBox {
        TWSPrompt Prompt;
        bool StayOnTopShowing;  // a window of style fsStayOnTop was up when the box opened
    };

    // Notes the freeing of each window in Freed; Form1's also keeps the window
    // system's log as it stood then in FinalLog. With Print, each freeing is
    // also a line on standard output, for a death test's child.
    void WatchFreeing(bool Print = false)
    {
        new TFreeProbe(Form1, [this, Print] {
            Freed.push_back({"Form1", Application != nullptr, WidgetSet != nullptr});
            FinalLog = WS->Log;
            if (Print)
                std::printf("freed Form1\n");
        });
        new TFreeProbe(Form2, [this, Print] {
            Freed.push_back({"Form2", Application != nullptr, WidgetSet != nullptr});
            if (Print)
                std::printf("freed Form2\n");
        });
    }

    // Every message box is noted in Boxes (and in Report, if given) and
    // answered as Pick says, once the box's loop runs.
    void AnswerBoxes(TPickAnswer Pick, const TChildReport* Report = nullptr)
    {
        WS->OnPromptOpened = [this, Pick, Report](TWSHandle H) {
            const TWSPrompt& P = WS->Prompt(H)->Prompt;
            Boxes.push_back({P, StayOnTopShowing()});
            if (Report)
                Report->RecordBox(P);
            const int Answer = Pick(P);
            WS->After(0, [this, H, Answer] { AnswerBox(*WS, H, Answer); });
        };
    }

    static bool StayOnTopShowing()
    {
        for (TCustomForm* F : Screen->Forms())
            if (F->FormStyle() == fsStayOnTop && F->Showing())
                return true;
        return false;
    }

    // Start() with an argument list of our own, so that what the widget set
    // leaves of it can be looked at.
    void StartWith(std::vector<std::string> Args)
    {
        FOwnArgs = std::move(Args);
        FOwnArgv.clear();
        for (auto& A : FOwnArgs)
            FOwnArgv.push_back(A.data());
        FOwnArgv.push_back(nullptr);
        FArgc = static_cast<int>(FOwnArgs.size());
        FArgvPtr = FOwnArgv.data();
        auto Set = std::make_unique<TMemoryWidgetSet>();
        WS = Set.get();
        Program = std::make_unique<TProgram>(FArgc, FArgvPtr, std::move(Set));
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
    }
    std::vector<std::string> ArgumentsLeft() const
    {
        std::vector<std::string> Left;
        for (int I = 0; I < FArgc; ++I)
            Left.emplace_back(FArgvPtr[I]);
        return Left;
    }

    std::vector<TFreed> Freed;
    std::vector<std::string> FinalLog;
    std::vector<TBox> Boxes;

private:
    std::vector<std::string> FOwnArgs;
    std::vector<char*> FOwnArgv;
    int FArgc = 0;
    char** FArgvPtr = nullptr;
};

inline int AnswerOk(const TWSPrompt&) { return IDOK; }
inline int AnswerEscape(const TWSPrompt& P) { return P.EscapeResult; }
inline int AnswerTitleBar(const TWSPrompt& P) { return P.CloseResult; }
// The second button: Cancel in an error report.
inline int AnswerSecondButton(const TWSPrompt& P) { return P.Buttons.size() > 1 ? P.Buttons[1].Result : IDOK; }
