// Reads each input as a window description into a fresh window of each of
// the program's two window classes, on the in-memory widget set. Every input
// must end in a loaded window or in one of the library's exceptions.

#include "classes/Reader.h"
#include "forms/Application.h"
#include "forms/Program.h"
#include "rtl/SysUtils.h"
#include "unit1.h"
#include "unit2.h"
#include "widgetset/memory/MemoryWidgetSet.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

TMemoryWidgetSet* Memory = nullptr;

void SetUp()
{
    static char Name[] = "reader_fuzz";
    static char* Args[] = {Name, nullptr};
    int Argc = 1;
    char** Argv = Args;
    auto Set = std::make_unique<TMemoryWidgetSet>();
    Memory = Set.get();
    // Lives for the whole process, like the program's own start-up state.
    static TProgram Program(Argc, Argv, std::move(Set));
}

// As the application's window creation does it: the global reference names
// the window while its description is read.
template <class T>
void ReadInto(T*& Reference, std::string_view Stream)
{
    T* Window = new T(Application);
    Reference = Window;
    try {
        ReadDescription(Stream, *Window, [Window](std::string_view Name) {
            TComponent* Sibling = Application->FindComponent(Name);
            return (Sibling && Sibling != Window) || Screen->FindForm(Name, Window);
        });
    } catch (const Exception&) {
    }
    Reference = nullptr;
    delete Window;
    // Whatever the window system queued for the window goes with it.
    Memory->ProcessMessages();
    Memory->Log.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    static const bool Ready = (SetUp(), true);
    (void)Ready;
    const std::string_view Stream(reinterpret_cast<const char*>(Data), Size);
    ReadInto(Form1, Stream);
    ReadInto(Form2, Stream);
    return 0;
}
