#pragma once

/// Sets the process's heap up for a load on several threads that holds its
/// result for long: large blocks mapped on their own, one heap shared by
/// every worker thread, and no room kept at the top of a heap. Harmless
/// when called again.
void SetHeapForLoads();
