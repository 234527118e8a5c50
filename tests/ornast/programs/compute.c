/* A compiled test program: each call of work() fills a table from a pseudo-random sequence,
 * sorts it, takes its CRC-32, and does some multiplying and dividing, keeping the results in
 * work RAM. A call fits in a frame, so that every frame ends with the processor stopped (the
 * first call only makes the CRC table). It runs freestanding: no library, no initialised or zeroed data of its own (all
 * state lives at fixed work RAM addresses), and the 32-bit multiply and divide helpers the
 * compiler calls on a 68000 are defined here. */
#include <stdint.h>

#define RESULTS 0xFF0100u
#define TABLE_LENGTH 48
#define ARITHMETIC_LENGTH 8

struct State {
    uint32_t calls;
    uint32_t seed;
    uint32_t crc;
    uint32_t checksum;
    int32_t signed_sum;
    uint32_t quotients;
    uint32_t crc_table_ready;
    uint32_t crc_table[256];
    uint16_t table[TABLE_LENGTH];
    int16_t signed_table[TABLE_LENGTH];
};

#define STATE ((volatile struct State*)RESULTS)

/* Shift-and-add and shift-and-subtract: what the compiler calls for 32-bit * and /. */
uint32_t __mulsi3(uint32_t a, uint32_t b) {
    uint32_t product = 0;
    while (b) {
        if (b & 1) product += a;
        a <<= 1;
        b >>= 1;
    }
    return product;
}

static uint32_t divide(uint32_t n, uint32_t d, uint32_t* remainder) {
    uint32_t quotient = 0, rest = 0;
    for (int bit = 31; bit >= 0; --bit) {
        rest = (rest << 1) | ((n >> bit) & 1);
        if (rest >= d) {
            rest -= d;
            quotient |= 1u << bit;
        }
    }
    *remainder = rest;
    return quotient;
}

uint32_t __udivsi3(uint32_t n, uint32_t d) {
    uint32_t r;
    return divide(n, d, &r);
}

uint32_t __umodsi3(uint32_t n, uint32_t d) {
    uint32_t r;
    divide(n, d, &r);
    return r;
}

int32_t __divsi3(int32_t n, int32_t d) {
    uint32_t r;
    uint32_t q = divide(n < 0 ? -(uint32_t)n : (uint32_t)n, d < 0 ? -(uint32_t)d : (uint32_t)d, &r);
    return (n < 0) != (d < 0) ? -(int32_t)q : (int32_t)q;
}

int32_t __modsi3(int32_t n, int32_t d) {
    uint32_t r;
    divide(n < 0 ? -(uint32_t)n : (uint32_t)n, d < 0 ? -(uint32_t)d : (uint32_t)d, &r);
    return n < 0 ? -(int32_t)r : (int32_t)r;
}

static uint32_t next_random(volatile struct State* s) {
    s->seed = s->seed * 1103515245u + 12345u;
    return s->seed >> 8;
}

static void make_crc_table(volatile struct State* s) {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        s->crc_table[n] = c;
    }
    s->crc_table_ready = 1;
}

static uint32_t crc32(volatile struct State* s, const volatile uint8_t* bytes, uint32_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < length; ++i) crc = s->crc_table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

/* Insertion sort of unsigned words, and a shell sort of signed ones. */
static void sort_unsigned(volatile uint16_t* a, int n) {
    for (int i = 1; i < n; ++i) {
        uint16_t v = a[i];
        int j = i - 1;
        while (j >= 0 && a[j] > v) {
            a[j + 1] = a[j];
            --j;
        }
        a[j + 1] = v;
    }
}

static void sort_signed(volatile int16_t* a, int n) {
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < n; ++i) {
            int16_t v = a[i];
            int j = i;
            while (j >= gap && a[j - gap] > v) {
                a[j] = a[j - gap];
                j -= gap;
            }
            a[j] = v;
        }
    }
}

void work(void) {
    volatile struct State* s = STATE;
    if (!s->crc_table_ready) {
        s->seed = 0x1234567u;
        make_crc_table(s);
        return;
    }
    for (int i = 0; i < TABLE_LENGTH; ++i) {
        uint32_t r = next_random(s);
        s->table[i] = (uint16_t)r;
        s->signed_table[i] = (int16_t)(r >> 3);
    }
    sort_unsigned(s->table, TABLE_LENGTH);
    sort_signed(s->signed_table, TABLE_LENGTH);
    s->crc = crc32(s, (const volatile uint8_t*)s->table, sizeof s->table);

    uint32_t checksum = 0, quotients = 0;
    int32_t signed_sum = 0;
    for (int i = 0; i < ARITHMETIC_LENGTH; ++i) {
        uint16_t u = s->table[i * (TABLE_LENGTH / ARITHMETIC_LENGTH)];
        int16_t v = s->signed_table[i];
        checksum += (uint32_t)u * (uint16_t)(i + 1);
        signed_sum += (int32_t)v * (int16_t)(i - TABLE_LENGTH / 2);
        quotients += (checksum | 1) / (uint32_t)(u | 1) + (uint32_t)(signed_sum % 1000 + 1000);
    }
    s->checksum = checksum;
    s->signed_sum = signed_sum;
    s->quotients = quotients;
    s->calls = s->calls + 1;
}
