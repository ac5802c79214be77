/*
 * Fixes the place of each field in a feature's argument list. Visit is overloaded by record type,
 * and the groups that several records share are split into helpers, so a change to a helper moves
 * the arguments of each record that uses it. Arguments carry no field names: position alone ties
 * them to fields, and a field inserted midway would shift those after it in both reading and
 * writing.
 */
#pragma once
// The argument lists of the SXF features in the order the feature-comment
// form lays them out, written once for reading and writing alike: each
// function hands the fields of a record, in order, to a visitor that either
// fills them from a file's arguments or turns them into arguments.
//
// A visitor offers Int (int32_t&), Real (double&), Str (std::string&),
// Points (std::vector<TPoint2>&: a count, then the X list and the Y list),
// Ids (std::vector<int32_t>&: a count, then the list), HatchSets (a count,
// then one parenthesised group per set) and Pitches (a count, then the list).

#include "files/sxf/SxfModel.h"

namespace sxf {

// Four arguments that open each record with a full line style, so a TLine's X1 is its fifth
// argument.
template <class V>
void VisitStyle(V& v, TLineStyle& S) {
  v.Int(S.Layer);
  v.Int(S.Colour);
  v.Int(S.LineType);
  v.Int(S.Width);
}

// Takes ten arguments. The reader's Str does not report a missing string, but the X after it then
// fails the record.
template <class V>
void VisitTextPart(V& v, TTextPart& T) {
  v.Str(T.Text);
  v.Real(T.X);
  v.Real(T.Y);
  v.Real(T.Height);
  v.Real(T.Width);
  v.Real(T.Spacing);
  v.Real(T.Angle);
  v.Real(T.Slant);
  v.Int(T.BasePoint);
  v.Int(T.Direction);
}

// Twelve arguments with the text part. They are visited whatever Flag holds, so the layout never
// depends on its value.
template <class V>
void VisitDimText(V& v, TDimensionText& T) {
  v.Int(T.Flag);
  v.Int(T.Font);
  VisitTextPart(v, T.Part);
}

// Seven arguments, again present whatever Flag holds, which keeps the fields after it in place.
template <class V>
void VisitExt(V& v, TExtensionLine& E) {
  v.Int(E.Flag);
  v.Real(E.X0);
  v.Real(E.Y0);
  v.Real(E.X1);
  v.Real(E.Y1);
  v.Real(E.X2);
  v.Real(E.Y2);
}

template <class V>
void VisitTerminator(V& v, TTerminator& T) {
  v.Int(T.Code);
  v.Int(T.Flag);
  v.Real(T.X);
  v.Real(T.Y);
  v.Real(T.Size);
}

template <class V>
void VisitXY(V& v, double& X1, double& Y1, double& X2, double& Y2) {
  v.Real(X1);
  v.Real(Y1);
  v.Real(X2);
  v.Real(Y2);
}

// Has a layer and colour but no line type or width, so VisitStyle does not fit here.
template <class V>
void Visit(V& v, TPointMarker& F) {
  v.Int(F.Layer);
  v.Int(F.Colour);
  v.Real(F.X);
  v.Real(F.Y);
  v.Int(F.Code);
  v.Real(F.Angle);
  v.Real(F.Scale);
}
template <class V>
void Visit(V& v, TLine& F) {
  VisitStyle(v, F.Style);
  VisitXY(v, F.X1, F.Y1, F.X2, F.Y2);
}
// The points take three arguments however many there are: the count and two lists.
template <class V>
void Visit(V& v, TPolyline& F) {
  VisitStyle(v, F.Style);
  v.Points(F.Points);
}
template <class V>
void Visit(V& v, TCircle& F) {
  VisitStyle(v, F.Style);
  v.Real(F.X);
  v.Real(F.Y);
  v.Real(F.Radius);
}
template <class V>
void Visit(V& v, TArc& F) {
  VisitStyle(v, F.Style);
  v.Real(F.X);
  v.Real(F.Y);
  v.Real(F.Radius);
  v.Int(F.Direction);
  v.Real(F.Start);
  v.Real(F.End);
}
template <class V>
void Visit(V& v, TEllipse& F) {
  VisitStyle(v, F.Style);
  v.Real(F.X);
  v.Real(F.Y);
  v.Real(F.RadiusX);
  v.Real(F.RadiusY);
  v.Real(F.Rotation);
}
// Direction comes before Rotation here, while in a full ellipse Rotation directly follows the
// radii.
template <class V>
void Visit(V& v, TEllipseArc& F) {
  VisitStyle(v, F.Style);
  v.Real(F.X);
  v.Real(F.Y);
  v.Real(F.RadiusX);
  v.Real(F.RadiusY);
  v.Int(F.Direction);
  v.Real(F.Rotation);
  v.Real(F.Start);
  v.Real(F.End);
}
template <class V>
void Visit(V& v, TText& F) {
  v.Int(F.Layer);
  v.Int(F.Colour);
  v.Int(F.Font);
  VisitTextPart(v, F.Part);
}
template <class V>
void Visit(V& v, TSpline& F) {
  VisitStyle(v, F.Style);
  v.Int(F.OpenClose);
  v.Points(F.Points);
}
// Always 44 arguments: 4 for the style, 4 for the line, 7 for each extension line, 5 for each
// terminator and 12 for the label.
template <class V>
void Visit(V& v, TLinearDim& F) {
  VisitStyle(v, F.Style);
  VisitXY(v, F.X1, F.Y1, F.X2, F.Y2);
  VisitExt(v, F.Ext1);
  VisitExt(v, F.Ext2);
  VisitTerminator(v, F.Arrow1);
  VisitTerminator(v, F.Arrow2);
  VisitDimText(v, F.Label);
}
template <class V>
void Visit(V& v, TAngularDim& F) {
  VisitStyle(v, F.Style);
  v.Real(F.X);
  v.Real(F.Y);
  v.Real(F.Radius);
  v.Real(F.Start);
  v.Real(F.End);
  VisitExt(v, F.Ext1);
  VisitExt(v, F.Ext2);
  VisitTerminator(v, F.Arrow1);
  VisitTerminator(v, F.Arrow2);
  VisitDimText(v, F.Label);
}
template <class V>
void Visit(V& v, TRadiusDim& F) {
  VisitStyle(v, F.Style);
  VisitXY(v, F.X1, F.Y1, F.X2, F.Y2);
  VisitTerminator(v, F.Arrow);
  VisitDimText(v, F.Label);
}
template <class V>
void Visit(V& v, TDiameterDim& F) {
  VisitStyle(v, F.Style);
  VisitXY(v, F.X1, F.Y1, F.X2, F.Y2);
  VisitTerminator(v, F.Arrow1);
  VisitTerminator(v, F.Arrow2);
  VisitDimText(v, F.Label);
}
// One arrow code and size stand here in place of a full terminator, so no flag or position is
// listed.
template <class V>
void Visit(V& v, TLabel& F) {
  VisitStyle(v, F.Style);
  v.Points(F.Points);
  v.Int(F.ArrowCode);
  v.Real(F.ArrowSize);
  VisitDimText(v, F.Label);
}
template <class V>
void Visit(V& v, TBalloon& F) {
  VisitStyle(v, F.Style);
  v.Points(F.Points);
  v.Real(F.X);
  v.Real(F.Y);
  v.Real(F.Radius);
  v.Int(F.ArrowCode);
  v.Real(F.ArrowSize);
  VisitDimText(v, F.Label);
}
template <class V>
void Visit(V& v, TColourFill& F) {
  v.Int(F.Layer);
  v.Int(F.Colour);
  v.Int(F.OuterId);
  v.Ids(F.InnerIds);
}
// The one feature whose argument count varies, as each set adds one. With two sets, the layer and
// count are followed by groups in places 3 and 4, so OuterId is the fifth. The reader accepts 0 to
// 4 sets.
template <class V>
void Visit(V& v, THatching& F) {
  v.Int(F.Layer);
  v.HatchSets(F.Sets);
  v.Int(F.OuterId);
  v.Ids(F.InnerIds);
}
template <class V>
void Visit(V& v, TTiles& F) {
  v.Int(F.Layer);
  v.Str(F.Pattern);
  v.Int(F.Colour);
  v.Real(F.X);
  v.Real(F.Y);
  v.Real(F.Vector1);
  v.Real(F.Vector1Angle);
  v.Real(F.Vector2);
  v.Real(F.Vector2Angle);
  v.Real(F.ScaleX);
  v.Real(F.ScaleY);
  v.Real(F.Angle);
  // The outline comes last, as in the other fills: one outer id, then the count and list of inner
  // ids.
  v.Int(F.OuterId);
  v.Ids(F.InnerIds);
}
template <class V>
void Visit(V& v, TLocate& F) {
  v.Int(F.Layer);
  v.Str(F.Name);
  v.Real(F.X);
  v.Real(F.Y);
  v.Real(F.Angle);
  v.Real(F.RatioX);
  v.Real(F.RatioY);
}

// Assembly heads.
template <class V>
void Visit(V& v, TCompositeCurve& A) {
  // Neither Id nor Features is an argument: the reader sets Id from the curve's position and fills
  // Features from the blocks before this head.
  v.Int(A.Colour);
  v.Int(A.LineType);
  v.Int(A.Width);
  v.Int(A.Visible);
}
template <class V>
void Visit(V& v, TCompositeFigure& A) {
  v.Str(A.Name);
  v.Int(A.Kind);
}
template <class V>
void Visit(V& v, TSheet& A) {
  v.Str(A.Name);
  v.Int(A.SizeType);
  v.Int(A.Orientation);
  // Whole numbers, unlike the real coordinates of the features; the reader parses them with
  // ParseInt.
  v.Int(A.Width);
  v.Int(A.Height);
}

// Table elements.
template <class V>
void Visit(V& v, TLayer& E) {
  v.Str(E.Name);
  v.Int(E.Shown);
}
template <class V>
void Visit(V& v, TUserColour& E) {
  v.Int(E.R);
  v.Int(E.G);
  v.Int(E.B);
}
template <class V>
void Visit(V& v, TUserLineType& E) {
  v.Str(E.Name);
  // The count must match the length of the list, or the reader rejects the line type.
  v.Pitches(E.Pitches);
}

}  // namespace sxf
