// Standard easing curves on normalised time t in [0, 1]; each maps 0 -> 0 and 1 -> 1.
#pragma once

namespace eng {
namespace tweenfunc {

float sineEaseIn(float t);
float sineEaseOut(float t);
float sineEaseInOut(float t);
float backEaseIn(float t);
float backEaseOut(float t);
float elasticEaseIn(float t, float period);
float elasticEaseOut(float t, float period);
float elasticEaseInOut(float t, float period);
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

}  // namespace tweenfunc
}  // namespace eng
