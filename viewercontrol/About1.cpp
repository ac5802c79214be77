/*
 * Builds the version dialog entirely in its constructor: fixed texts and an icon in a two-column
 * grid, with an OK button that closes it. Each widget has the dialog as parent and is deleted with
 * it.
 */
#include "viewercontrol/About1.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

TMORVEKcontrolAbout::TMORVEKcontrolAbout(QWidget* Parent) : QDialog(Parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("バージョン情報"));
  auto* Layout = new QGridLayout(this);
  CtlImage = new QToolButton(this);
  CtlImage->setAutoRaise(true);
  CtlImage->setFixedSize(32, 32);
  CtlImage->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  CtlImage->setIconSize(QSize(32, 32));
  NameLbl = new QLabel(QStringLiteral("MORVEK ActiveXcontrol"), this);
  // The label's font is changed through a copy, which has to be set back to take effect.
  QFont Bold = NameLbl->font();
  Bold.setBold(true);
  NameLbl->setFont(Bold);
  Label1 = new QLabel(QStringLiteral("バージョン 2.61"), this);
  DescLbl = new QLabel(QStringLiteral("説明：MORVEKビューア"), this);
  CopyrightLbl = new QLabel(QStringLiteral("Copyright (C) Ostrevane"), this);
  OkBtn = new QPushButton(QStringLiteral("OK"), this);
  OkBtn->setDefault(true);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  // The icon spans the first two rows of column 0, beside the name and version lines.
  Layout->addWidget(CtlImage, 0, 0, 2, 1, Qt::AlignTop);
  Layout->addWidget(NameLbl, 0, 1);
  Layout->addWidget(Label1, 1, 1);
  Layout->addWidget(DescLbl, 2, 1);
  Layout->addWidget(CopyrightLbl, 3, 1);
  Layout->addWidget(OkBtn, 4, 1, Qt::AlignRight);
  setMinimumSize(246, 117);
}
