#pragma once

#include "PanelPainter.h"
#include "PluginEditor.h"

// Everything the panel's own painting reads, gathered from the panel and its processor;
// Content::paint paints exactly this record.
PanelPaintInput panelPaintInputOf (OxilAudioProcessorEditor::Content& panel);
