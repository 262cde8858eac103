#include "lib/run.h"

int main() { qiro::run(); }
