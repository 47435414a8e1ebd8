// lunarcalc-ephem: planning tables from the command line, on the precise
// model or on the very engine the interactive program shows.

#include <iostream>

#include "ephem_program.h"

int main(int argc, char** argv) { return lc::runProgram(argc, argv, std::cout, std::cerr); }
