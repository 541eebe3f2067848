/* The least a program does for one spoken text: `which spd-say`, then `spd-say -C`, both
 * waited for, then `spd-say -r 0 -- TEXT` started and not waited for. Times each round on
 * the monotonic clock and writes the microseconds, one per line, to OUTPUT. The speaking
 * child is reaped after the round's time is taken.
 * Usage: bench_speech_baseline ROUNDS OUTPUT */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static long long now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

static pid_t start(char* const argv[], int quiet) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, NULL, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

static int wait_for(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: bench_speech_baseline ROUNDS OUTPUT\n");
    return 2;
  }
  int rounds = atoi(argv[1]);
  FILE* out = fopen(argv[2], "w");
  if (!out) return 1;
  char* which[] = {"which", "spd-say", NULL};
  char* stop[] = {"spd-say", "-C", NULL};
  char* speak[] = {"spd-say", "-r", "0", "-l", "fa", "--", "bench", NULL};
  for (int i = 0; i < rounds; ++i) {
    long long begin = now_us();
    if (wait_for(start(which, 1)) != 0) return 1;
    wait_for(start(stop, 0));
    pid_t speaker = start(speak, 1);
    long long end = now_us();
    if (speaker < 0) return 1;
    fprintf(out, "%lld\n", end - begin);
    wait_for(speaker);
  }
  return fclose(out) == 0 ? 0 : 1;
}
