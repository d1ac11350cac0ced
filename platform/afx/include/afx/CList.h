// CList: a doubly linked list walked with POSITION values. Removing from an
// empty list or walking with a null position raises CInvalidArgException.
#pragma once

#include "afx/SerializeElements.h"

// Stores each element in a heap node of its own and hands out the node's address, cast to
// POSITION, as the place in the list. Every insertion ends in insertBetween and every removal in
// unlink, the two methods that change the links, the ends and the count together. Other nodes
// never move, so a position stays good until its own element is removed.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    // insertBetween fills this aggregate by position, so the member order must stay next, prev,
    // data.
    struct Node {
        Node* next;
        Node* prev;
        TYPE data;
    };

public:
    // The argument is accepted but has no effect, since nodes are allocated one at a time.
    explicit CList(INT_PTR = 10) {}
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return count_; }
    INT_PTR GetSize() const { return count_; }
    BOOL IsEmpty() const { return count_ == 0; }

    TYPE& GetHead() { return nonEmpty(head_)->data; }
    const TYPE& GetHead() const { return nonEmpty(head_)->data; }
    TYPE& GetTail() { return nonEmpty(tail_)->data; }
    const TYPE& GetTail() const { return nonEmpty(tail_)->data; }

    POSITION AddHead(ARG_TYPE element) { return toPosition(insertBetween(nullptr, head_, element)); }
    POSITION AddTail(ARG_TYPE element) { return toPosition(insertBetween(tail_, nullptr, element)); }
    void AddHead(const CList* other) {
        if (other == nullptr) return;
        // Walking the other list backwards keeps its order: adding 1, 2 in front of 3, 4 puts in
        // 2, then 1, and gives 1, 2, 3, 4.
        for (Node* node = other->tail_; node != nullptr; node = node->prev) AddHead(node->data);
    }
    void AddTail(const CList* other) {
        if (other == nullptr) return;
        for (Node* node = other->head_; node != nullptr; node = node->next) AddTail(node->data);
    }

    TYPE RemoveHead() {
        Node* node = nonEmpty(head_);
        // The value is copied out first because unlink deletes the node.
        TYPE value = node->data;
        unlink(node);
        return value;
    }
    TYPE RemoveTail() {
        Node* node = nonEmpty(tail_);
        TYPE value = node->data;
        unlink(node);
        return value;
    }
    void RemoveAll() {
        while (head_ != nullptr) unlink(head_);
    }

    POSITION GetHeadPosition() const { return toPosition(head_); }
    POSITION GetTailPosition() const { return toPosition(tail_); }
    // Returns the element at position and moves position on, to null after the last one, which
    // ends a walk. To remove elements while walking, keep the old position, call GetNext, then
    // pass the old one to RemoveAt.
    TYPE& GetNext(POSITION& position) {
        Node* node = fromPosition(position);
        position = toPosition(node->next);
        return node->data;
    }
    const TYPE& GetNext(POSITION& position) const {
        Node* node = fromPosition(position);
        position = toPosition(node->next);
        return node->data;
    }
    TYPE& GetPrev(POSITION& position) {
        Node* node = fromPosition(position);
        position = toPosition(node->prev);
        return node->data;
    }
    const TYPE& GetPrev(POSITION& position) const {
        Node* node = fromPosition(position);
        position = toPosition(node->prev);
        return node->data;
    }
    TYPE& GetAt(POSITION position) { return fromPosition(position)->data; }
    const TYPE& GetAt(POSITION position) const { return fromPosition(position)->data; }
    void SetAt(POSITION position, ARG_TYPE element) { fromPosition(position)->data = element; }
    void RemoveAt(POSITION position) { unlink(fromPosition(position)); }
    POSITION InsertBefore(POSITION position, ARG_TYPE element) {
        // A null position means the front here and the back in InsertAfter, so neither raises for
        // it.
        if (position == nullptr) return AddHead(element);
        Node* node = fromPosition(position);
        return toPosition(insertBetween(node->prev, node, element));
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE element) {
        if (position == nullptr) return AddTail(element);
        Node* node = fromPosition(position);
        return toPosition(insertBetween(node, node->next, element));
    }

    // The first element equal to value after startAfter (from the head when null).
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
        // The search starts behind startAfter, so passing in the last result finds the next
        // duplicate. TYPE needs an == operator for this.
        Node* node = startAfter == nullptr ? head_ : fromPosition(startAfter)->next;
        for (; node != nullptr; node = node->next) {
            if (node->data == value) return toPosition(node);
        }
        return nullptr;
    }
    POSITION FindIndex(INT_PTR index) const {
        // An index out of range gives null instead of an exception. A valid one is reached by
        // stepping from the head, so index 2 takes two steps and the cost grows with the index.
        if (index < 0 || index >= count_) return nullptr;
        Node* node = head_;
        while (index-- > 0) node = node->next;
        return toPosition(node);
    }

    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(count_));
            for (Node* node = head_; node != nullptr; node = node->next) SerializeElements(ar, &node->data, 1);
            return;
        }
        // Loaded elements are appended to what the list already holds; unlike CArray, nothing is
        // cleared first.
        for (DWORD count = ar.ReadCount(); count > 0; --count) {
            // A fresh element each round keeps values of the previous one from carrying over.
            TYPE element{};
            SerializeElements(ar, &element, 1);
            AddTail(element);
        }
    }

private:
    static POSITION toPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* fromPosition(POSITION position) {
        // Only null and the start marker are recognized here; any other value must be the address
        // of a node still in this list.
        if (position == nullptr || position == BEFORE_START_POSITION) AfxThrowInvalidArgException();
        return reinterpret_cast<Node*>(position);
    }
    static Node* nonEmpty(Node* node) {
        if (node == nullptr) AfxThrowInvalidArgException();
        return node;
    }

    // A null prev makes the new node the head and a null next makes it the tail. In an empty list
    // both are null, so both ends point to the one node.
    Node* insertBetween(Node* prev, Node* next, ARG_TYPE element) {
        Node* node = new Node{next, prev, element};
        (prev ? prev->next : head_) = node;
        (next ? next->prev : tail_) = node;
        ++count_;
        return node;
    }
    // The neighbours, or the list ends where there is no neighbour, are joined before the delete,
    // since the links are read from the node. Removing the only node leaves head_ and tail_ null.
    void unlink(Node* node) {
        (node->prev ? node->prev->next : head_) = node->next;
        (node->next ? node->next->prev : tail_) = node->prev;
        --count_;
        delete node;
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    INT_PTR count_ = 0;
};
