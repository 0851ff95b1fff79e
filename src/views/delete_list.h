#pragma once

/// Deletes every node of a list linked through Next, from `first` on, and
/// leaves `first` empty.
template <class TNode>
void DeleteList(TNode*& first) {
  while (first) {
    TNode* next = first->Next;
    delete first;
    first = next;
  }
}
