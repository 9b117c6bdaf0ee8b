/*
 * Runs reclip through the shared shell start-up with its window type and version.
 */
#include "reclip/TForm1.h"
#include "shell/ProgramStart.h"

int main(int argc, char* argv[])
{
    return shell::RunProgram<reclip::TForm1>(argc, argv, VANTOREL_VERSION);
}
