// korvanth-script DATADIR SCRIPT OUTDIR: runs the headless game in a data folder from a
// plain-text script of input and checks (see script/script_commands.h) and writes the boxes
// shown, state lines and screenshots into OUTDIR.
#include "script/script_runner.h"

int main(int argc, char** argv) {
  return script::RunScriptMain(argc, argv);
}
