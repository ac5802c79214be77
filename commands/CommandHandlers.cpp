// The command categories this build has, each with the host it works on.

#include <memory>

#include "commands/CmdArc.h"
#include "commands/CmdAxisAngle.h"
#include "commands/CmdCentreLine.h"
#include "commands/CmdChamfer.h"
#include "commands/CmdCoordPolygon.h"
#include "commands/CmdCorner.h"
#include "commands/CmdCurve.h"
#include "commands/CmdDoubleLine.h"
#include "commands/CmdDimension.h"
#include "commands/CmdDivide.h"
#include "commands/CmdErase.h"
#include "commands/CmdExtend.h"
#include "commands/CmdFile.h"
#include "commands/LineAndShapeCommands.h"
#include "commands/CmdLineChange.h"
#include "commands/CmdMeasureMainFormHost.h"
#include "commands/CmdMove.h"
#include "commands/CmdOrthoLine.h"
#include "commands/CmdPaintMainFormHost.h"
#include "commands/CmdPictureMainFormHost.h"
#include "commands/CmdParallelMainFormHost.h"
#include "commands/CmdDimensionMainFormHost.h"
#include "commands/CmdPoint.h"
#include "commands/CmdRangeErase.h"
#include "commands/CmdShape.h"
#include "commands/CmdSurveyMainFormHost.h"
#include "commands/CmdTangent.h"
#include "commands/CmdText.h"
#include "commands/CmdTransform.h"
#include "commands/CmdTransformCleanUp.h"
#include "commands/CmdTransformMacroMainFormHost.h"
#include "commands/CmdOptionsMainFormHost.h"
#include "commands/CmdTextEditMainFormHost.h"
#include "commands/CmdTextMainFormHost.h"
#include "commands/MainFormFileHost.h"
#include "commands/MvkCommandDispatcher.h"

// Fills Dispatcher with handlers created here, each handed over as a unique_ptr together with the
// categories it answers for; an empty list names none. Handlers that work on the main window get a
// host built on Form, either through the constructor or by a SetWindow call after registration.
// The order matters wherever a later statement asks HandlerOf for an earlier handler: dimension
// before its window, shape and transform before the macro's links, paint before picture.
void InstallCommandHandlers(TMvkCommandDispatcher& Dispatcher, TMainForm& Form) {
  // The host goes into the handler's constructor as a unique_ptr, so the dispatcher is given both
  // in one piece and nothing has to be set afterwards.
  Dispatcher.AddHandler(std::make_unique<TCmdFile>(std::make_unique<TMainFormFileHost>(Form)),
                        {TCmdFile::Category});
  // Only the dispatcher is passed on, so no host built on Form reaches these handlers from here.
  AddLineAndShapeCommands(Dispatcher);
  // The coordinate polygon and profile items of the rectangle category.
  Dispatcher.AddHandler(std::make_unique<TCmdCoordPolygon>(), {});
  Dispatcher.AddHandler(std::make_unique<TCmdArc>(), {TCmdArc::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdOrthoLine>(), {TCmdOrthoLine::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdAxisAngle>(), {TCmdAxisAngle::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdErase>(), {TCmdErase::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdCorner>(), {TCmdCorner::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdChamfer>(), {TCmdChamfer::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdCentreLine>(), {TCmdCentreLine::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdDivide>(), {TCmdDivide::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdLineChange>(), {TCmdLineChange::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdPoint>(), {TCmdPoint::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdExtend>(), {TCmdExtend::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdParallel>(std::make_unique<TCmdParallelMainFormHost>(Form)),
                        {TCmdParallel::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdDoubleLine>(), {TCmdDoubleLine::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdRangeErase>(), {TCmdRangeErase::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdShape>(), {TCmdShape::Category});
  // Constructed without a window; the statement below supplies it and therefore has to come
  // second.
  Dispatcher.AddHandler(std::make_unique<TCmdDimension>(), {TCmdDimension::Category});
  // The dispatcher owns the handler by now, so it is fetched back by its category. The static_cast
  // is not checked at run time: TCmdDimension::Category must lead to a TCmdDimension, or SetWindow
  // would run on an object of another type.
  static_cast<TCmdDimension*>(Dispatcher.HandlerOf(TCmdDimension::Category))
      ->SetWindow(std::make_unique<TCmdDimensionMainFormHost>(Form));
  // One instance answers for both categories, so whatever state it keeps is shared between move
  // and copy.
  Dispatcher.AddHandler(std::make_unique<TCmdMove>(), {TCmdMove::MoveCategory, TCmdMove::CopyCategory});
  Dispatcher.AddHandler(std::make_unique<TCmdTransform>(), {TCmdTransform::Category});
  // The window goes to the Macro member of the transform handler, not to the handler itself. The
  // cast relies on the registration just above.
  static_cast<TCmdTransform*>(Dispatcher.HandlerOf(TCmdTransform::Category))
      ->Macro.SetWindow(std::make_unique<TCmdTransformMacroMainFormHost>(Form));
  // The macro gets a plain pointer to the very shape handler that serves the shape category, not
  // one of its own. That handler must already be registered here, and the pointer is good only as
  // long as the dispatcher keeps it.
  static_cast<TCmdTransform*>(Dispatcher.HandlerOf(TCmdTransform::Category))
      ->Macro.SetShapeCommand(static_cast<TCmdShape*>(Dispatcher.HandlerOf(TCmdShape::Category)));
  Dispatcher.AddHandler(std::make_unique<TCmdCleanUp>(), {TCmdCleanUp::Category});
  static_cast<TCmdOptions*>(Dispatcher.HandlerOf(TCmdOptions::Category))
      ->SetWindow(std::make_unique<TCmdOptionsMainFormHost>(Form));
  Dispatcher.AddHandler(std::make_unique<TCmdText>(std::make_unique<TCmdTextMainFormHost>(Form)),
                        {TCmdText::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdTextEdit>(std::make_unique<TCmdTextEditMainFormHost>(Form)),
                        {TCmdTextEdit::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdSurvey>(std::make_unique<TCmdSurveyMainFormHost>(Form)),
                        {TCmdSurvey::Category});
  // Has to precede the picture handler below, whose constructor takes the paint handler as a
  // pointer. That HandlerOf call is an argument, so it is evaluated before the picture handler
  // itself is registered and finds the one added here.
  Dispatcher.AddHandler(std::make_unique<TCmdPaint>(std::make_unique<TCmdPaintMainFormHost>(Form)),
                        {TCmdPaint::Category});
  // The picture and object items of the paint category stand in front of it.
  Dispatcher.AddHandler(std::make_unique<TCmdPicture>(Dispatcher.HandlerOf(TCmdPaint::Category),
                                                      std::make_unique<TCmdPictureMainFormHost>(Form)),
                        {TCmdPicture::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdTangent>(), {TCmdTangent::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdCurve>(), {TCmdCurve::Category});
  Dispatcher.AddHandler(std::make_unique<TCmdMeasure>(std::make_unique<TCmdMeasureMainFormHost>(Form)),
                        {TCmdMeasure::Category});
}
