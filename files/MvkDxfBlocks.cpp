// The BLOCKS section: every block's name, base point and the pairs of its
// entities, kept until an INSERT or DIMENSION asks for them.
#include "files/MvkDxfEntities.h"
#include "files/MvkDxfSections.h"

namespace {

enum class TPart { Outside, BlockHead, Body, BlockEnd };

// Handles and subclass markers say nothing about the geometry.
bool Kept(const TDxfPair& P) { return P.Code != 5 && P.Code != 100; }

}  // namespace

TDxfSectionEnd ReadDxfBlocks(TDxfTokenizer& In, TDxfReadState& State) {
  TPart Part = TPart::Outside;
  TDxfBlock Block;
  bool Named = false;
  auto Close = [&] {
    // The layouts of paper space other than the current one are blocks:
    // they are left out, and named, as the current one's entities are.
    if (Part != TPart::Outside && Named && DxfIsPaperSpaceBlock(Block.Name)) {
      for (const TDxfPair& Pair : Block.Pairs) {
        if (Pair.Code == 0 && DxfIsFigureRecord(Pair.Value)) ++State.PaperSpaceEntities;
      }
    }
    bool Added = false;
    // The first definition of a name counts, as a search from the top finds it.
    if (Part != TPart::Outside && Named && (State.BlockIndex.Add(Block.Name, Added), Added))
      State.Blocks.push_back(std::move(Block));
    Block = TDxfBlock{};
    Named = false;
  };
  TDxfPair P;
  bool AtEof = false;
  while (DxfNextPair(In, State, P)) {
    if (DxfEndsSection(P, AtEof)) {
      Close();
      return AtEof ? TDxfSectionEnd::EndOfFile : TDxfSectionEnd::EndSec;
    }
    if (P.Code == 0 && P.Value == "BLOCK") {
      Close();
      Part = TPart::BlockHead;
      continue;
    }
    if (P.Code == 0 && P.Value == "ENDBLK") {
      Part = TPart::BlockEnd;
      continue;
    }
    if (P.Code == 0 && Part == TPart::BlockHead) Part = TPart::Body;
    switch (Part) {
      case TPart::BlockHead:
        if (P.Code == 2 && !Named) {
          Block.Name = P.Value;
          Named = true;
        } else if (P.Code == 10) {
          Block.BaseX = State.Number(P);
        } else if (P.Code == 20) {
          Block.BaseY = State.Number(P);
        }
        if (State.Failed()) return TDxfSectionEnd::EndOfFile;
        break;
      case TPart::Body:
        if (Kept(P)) Block.Pairs.push_back(P);
        break;
      default:
        break;  // the pairs of ENDBLK, and anything outside a block
    }
  }
  Close();
  return TDxfSectionEnd::EndOfFile;
}
