// SiltaServer: the Siltavox server program. The command line selects installing or
// removing the service, resetting the user list, a console run or the service run.

#include "server/core/service.h"

int main(int argc, char** argv) { return silta::CSiltaService().Main(argc, argv); }
