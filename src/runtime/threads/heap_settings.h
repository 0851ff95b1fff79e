#pragma once

/// Sets the process's heap up for a load on several threads that holds its
/// result for long: large blocks mapped on their own, one heap shared by
/// every worker thread, each heap grown a step ahead of what it needs.
/// Harmless when called again.
void SetHeapForLoads();

/// Once a load has its result: no room is kept at the top of a heap any
/// more, and the free pages of every heap go back to the system, so that
/// the process keeps no more than the result.
void GiveBackLoadHeap();
