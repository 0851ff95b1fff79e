#pragma once

/// Whether the processor runs the SSE2 vector instructions that code built
/// for them (the target attribute) uses: every x86-64 one, 32-bit x86 ones
/// from the Pentium 4 on, no other machine.
inline bool HasSse2() {
#if defined(__x86_64__)
  return true;
#elif defined(__i386__)
  return __builtin_cpu_supports("sse2");
#else
  return false;
#endif
}
