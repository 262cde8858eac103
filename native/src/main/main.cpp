/*
 * Hands over to run, which never returns, so no exit code is given here.
 */
#include "src/app/run.h"

int main() { qiro::run(); }
