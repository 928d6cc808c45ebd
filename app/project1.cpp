/*
 * Builds the start-up state, creates both windows, runs the event loop, then returns the exit
 * status.
 */
#include "forms/Application.h"
#include "forms/Program.h"
#include "unit1.h"
#include "unit2.h"

int main(int argc, char* argv[])
{
    TProgram Program(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->Run();
    return Program.Exit();
}
