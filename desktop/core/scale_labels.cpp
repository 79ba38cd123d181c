#include "scale_labels.hpp"

#include "colour_scale.hpp"

void FormatScaleLabels(ViewModel& v, int mode)
{
    bool y_axis = mode != 2 || v.m_LabelAspect[1] != v.AspectFactor[1];
    bool x_axis = mode != 2 || v.m_LabelAspect[0] != v.AspectFactor[0];
    if (y_axis)
        v.m_ScaleLabelY = ScaleLabels(v.m_DrawCentreY, v.m_ModelScale * v.AspectFactor[1], false);
    if (x_axis)
        v.m_ScaleLabelX = ScaleLabels(v.m_DrawCentreX, v.m_ModelScale * v.AspectFactor[0], true);
    v.m_LabelCentreX = v.m_DrawCentreX;
    v.m_LabelCentreY = v.m_DrawCentreY;
    v.m_ListValid[2] = 0;
}

bool ScaleLabelsUpdate(ViewModel& v)
{
    bool made = false;
    if (v.m_LabelAspect != v.AspectFactor) {
        if (v.m_ModelScale == v.m_LabelScale) {
            FormatScaleLabels(v, 2);
            made = true;
        }
        v.m_LabelAspect = v.AspectFactor;
    }
    // A moved centre at the same scale (an edit, a mesh shown) needs new
    // numbers as much as a new scale does.
    if (v.m_ModelScale != v.m_LabelScale || v.m_LabelCentreX != v.m_DrawCentreX ||
        v.m_LabelCentreY != v.m_DrawCentreY) {
        FormatScaleLabels(v, 1);
        v.m_LabelScale = v.m_ModelScale;
        made = true;
    }
    return made;
}
