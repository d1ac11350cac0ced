// What the object lists ask of a group object (kind code 34). The group
// class implements this beside its chunk base.
#pragma once

class CObDataChunk;
class CObDataChunkVector;

namespace model {

class ObjectGroup {
public:
    virtual ~ObjectGroup() = default;

    virtual void ClearMembers() = 0;
    virtual void AddMember(CObDataChunk* member) = 0;
    // Recomputes the group (its rectangle and state) from its members.
    virtual void UpdateFromMembers() = 0;
    // Gives the members drawing positions downward from `next`; answers the
    // position that follows the last one given.
    virtual int NumberMembersDownward(int next) = 0;
    // Appends the members, groups expanded recursively, in member order.
    virtual void ExpandMembers(CObDataChunkVector& out) = 0;
};

}  // namespace model
