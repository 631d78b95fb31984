// Placeholder until the executable's commands are wired.
int main() { return 0; }
