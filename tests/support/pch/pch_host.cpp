// Owner of a shared precompiled header: compiled with the test programs' flags so that they can
// reuse its header. Never run.
int main() { return 0; }
