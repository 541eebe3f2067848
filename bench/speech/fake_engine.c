/* A speech engine that exits at once: stands in for spd-say in the speech benchmark. */
int main(void) { return 0; }
