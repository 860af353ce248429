#pragma once

// A doubly linked list of item pointers with indexed access through a cached cursor (walking on
// from the last position reached, so a loop over the indices costs one step each). An owning list
// deletes its items, through their virtual destructors, when it is cleared or destroyed.
template <class T>
class ChainList
{
public:
  explicit ChainList(bool ownsItems) : mOwnsItems(ownsItems) {}
  ~ChainList() { Clear(); }
  ChainList(const ChainList&) = delete;
  ChainList& operator=(const ChainList&) = delete;

  int Count() const { return mCount; }
  bool OwnsItems() const { return mOwnsItems; }

  void Append(T* item)
  {
    Node* node = new Node{item, mTail, nullptr};
    (mTail ? mTail->next : mHead) = node;
    mTail = node;
    ++mCount;
  }

  // The item at index, or null outside 0..Count()-1.
  T* Get(int index)
  {
    if (index < 0 || index >= mCount) return nullptr;
    if (!mCursor)
    {
      mCursor = mHead;
      mCursorIndex = 0;
    }
    while (mCursorIndex < index)
    {
      mCursor = mCursor->next;
      ++mCursorIndex;
    }
    while (mCursorIndex > index)
    {
      mCursor = mCursor->prev;
      --mCursorIndex;
    }
    return mCursor->item;
  }

  // Removes every item; an owning list deletes them.
  void Clear()
  {
    for (Node* node = mHead; node;)
    {
      Node* next = node->next;
      if (mOwnsItems) delete node->item;
      delete node;
      node = next;
    }
    mHead = mTail = mCursor = nullptr;
    mCount = 0;
    mCursorIndex = 0;
  }

private:
  struct Node
  {
    T* item;
    Node* prev;
    Node* next;
  };

  Node* mHead = nullptr;
  Node* mTail = nullptr;
  Node* mCursor = nullptr;
  int mCursorIndex = 0;
  int mCount = 0;
  bool mOwnsItems;
};
