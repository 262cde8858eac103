/* Holds every packet of one netfilter queue for a fixed time, then lets it through: a fixed
 * delay on chosen traffic, for kernels without netem. Packets leave in the order they came.
 *
 *   delay_queue QUEUE_NUMBER DELAY_MS
 *
 * Prints "ready" once it is bound to the queue; stops on SIGTERM or SIGINT. */
#define _GNU_SOURCE  // NOLINT(bugprone-reserved-identifier): the C library's own switch
#include <arpa/inet.h>
#include <errno.h>
#include <libnetfilter_queue/libnetfilter_queue.h>
#include <linux/netfilter.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <time.h>

#define HELD_MAX 65536 /* also the queue's length: the kernel drops what would not fit */

struct held {
  uint32_t id;
  struct timespec due;
};

static struct held held[HELD_MAX];
static size_t first, count;
static struct timespec delay;
static volatile sig_atomic_t stopping;

static struct timespec add(struct timespec a, struct timespec b) {
  a.tv_sec += b.tv_sec;
  a.tv_nsec += b.tv_nsec;
  if (a.tv_nsec >= 1000000000L) {
    a.tv_sec += 1;
    a.tv_nsec -= 1000000000L;
  }
  return a;
}

static int before(struct timespec a, struct timespec b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

static int on_packet(struct nfq_q_handle* queue, struct nfgenmsg* message, struct nfq_data* data, void* unused) {
  (void)message;
  (void)unused;
  const struct nfqnl_msg_packet_hdr* header = nfq_get_msg_packet_hdr(data);
  if (!header) return 0;
  const uint32_t id = ntohl(header->packet_id);
  if (count == HELD_MAX) return nfq_set_verdict(queue, id, NF_ACCEPT, 0, NULL);
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  held[(first + count) % HELD_MAX] = (struct held){id, add(now, delay)};
  count++;
  return 0;
}

static void release_due(struct nfq_q_handle* queue) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  while (count && !before(now, held[first].due)) {
    nfq_set_verdict(queue, held[first].id, NF_ACCEPT, 0, NULL);
    first = (first + 1) % HELD_MAX;
    count--;
  }
}

static void on_signal(int sig) {
  (void)sig;
  stopping = 1;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: delay_queue QUEUE_NUMBER DELAY_MS\n");
    return 2;
  }
  const long ms = strtol(argv[2], NULL, 10);
  delay = (struct timespec){ms / 1000, (ms % 1000) * 1000000L};

  struct nfq_handle* handle = nfq_open();
  if (!handle) {
    perror("nfq_open");
    return 1;
  }
  struct nfq_q_handle* queue = nfq_create_queue(handle, (uint16_t)atoi(argv[1]), on_packet, NULL);
  if (!queue || nfq_set_mode(queue, NFQNL_COPY_META, 0) < 0) {
    perror("nfq_create_queue");
    return 1;
  }
  nfq_set_queue_maxlen(queue, HELD_MAX);
  nfnl_rcvbufsiz(nfq_nfnlh(handle), 16 * 1024 * 1024);

  struct sigaction action = {.sa_handler = on_signal};
  sigaction(SIGTERM, &action, NULL);
  sigaction(SIGINT, &action, NULL);
  printf("ready\n");
  fflush(stdout);

  const int fd = nfq_fd(handle);
  char buffer[65536] __attribute__((aligned));
  while (!stopping) {
    struct timespec wait, now, *timeout = NULL;
    if (count) {
      clock_gettime(CLOCK_MONOTONIC, &now);
      const struct timespec due = held[first].due;
      wait = (struct timespec){0, 0};
      if (before(now, due)) {
        wait.tv_sec = due.tv_sec - now.tv_sec;
        wait.tv_nsec = due.tv_nsec - now.tv_nsec;
        if (wait.tv_nsec < 0) {
          wait.tv_sec -= 1;
          wait.tv_nsec += 1000000000L;
        }
      }
      timeout = &wait;
    }
    struct pollfd readable = {fd, POLLIN, 0};
    const int ready = ppoll(&readable, 1, timeout, NULL);
    if (ready > 0) {
      const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got > 0)
        nfq_handle_packet(handle, buffer, (int)got);
      else if (got < 0 && errno == ENOBUFS)
        fprintf(stderr, "delay_queue: packets lost (ENOBUFS)\n");
    }
    release_due(queue);
  }
  /* Whatever is still held goes through now rather than being dropped. */
  for (; count; count--, first = (first + 1) % HELD_MAX) nfq_set_verdict(queue, held[first].id, NF_ACCEPT, 0, NULL);
  nfq_destroy_queue(queue);
  nfq_close(handle);
  return 0;
}
