#include "src/lib/run.h"

int main() { qiro::run(); }
