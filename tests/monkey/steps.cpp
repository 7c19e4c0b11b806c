/*
 * Turns random numbers into the events of one user step. add_step picks a mix of actions by the
 * screen and by whether the main loop runs; the weighted choice then runs one action, which
 * appends its keys, pointer events and waits to the timeline and returns a text for the log.
 * Larger actions are built from the small ones, and their texts are joined in the order of the
 * events. The generator is the state carried from step to step, so an added or dropped draw
 * changes what follows for the same seed.
 */
#include "monkey/steps.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/mouse.h"

namespace monkey {

namespace {

using Random = std::mt19937;

// A point in screen pixels. Starting points lie within 320 by 200, but drag and move add offsets
// without clamping, so the timeline can be given points beyond the edges.
struct Spot {
  int x;
  int y;
};

// Both ends are included, and low must not exceed high. The distribution is made anew for each
// call, so nothing but the generator carries over between draws.
int uniform(Random& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

// The draw is 0 to 99, so 0 percent never holds and 100 always does.
bool chance(Random& random, int percent) {
  return uniform(random, 0, 99) < percent;
}

// The items must not be empty, or the range would be 0 to -1. Callers spell out T because the
// compiler does not deduce it through the conversion from an array to a span. The result refers
// into the caller's array.
template <class T>
const T& one_of(Random& random, std::span<const T> items) {
  return items[static_cast<std::size_t>(uniform(random, 0, static_cast<int>(items.size()) - 1))];
}

// One of the actions, each with its weight.
struct Weighted {
  // Relative to the sum of the list, which need not be 100: the list in editor_run adds up to 28,
  // so a weight of 3 there means about 11 percent.
  int weight;
  std::function<std::string()> action;
};

// Walks the list, taking each weight off the pick until the pick falls inside one. With weights
// 40, 25, 10 and 25, a pick of 70 becomes 30, then 5, and 5 is below 10, so the third action runs.
// Events and further random draws come from the chosen action alone. The actions capture by
// reference, which holds because they run before this returns. The weights must add up to at least
// 1.
std::string choose(Random& random, std::initializer_list<Weighted> actions) {
  int total = 0;
  for (const Weighted& a : actions) total += a.weight;
  int pick = uniform(random, 0, total - 1);
  for (const Weighted& a : actions) {
    if (pick < a.weight) return a.action();
    pick -= a.weight;
  }
  // Not reached with positive weights, as the pick is below their total; it gives the function a
  // result on this path too.
  return actions.begin()->action();
}

std::string spot_text(Spot spot) {
  return std::to_string(spot.x) + "," + std::to_string(spot.y);
}

// Keys ------------------------------------------------------------------------------

// Every key of the editor's key table.
constexpr std::array<std::string_view, 26> key_table_keys = {
    "j",      "n",      "p",  "Esc", "F9",   "F8",    "s",    "F7", "Space",
    "Delete", "Insert", "F1", "h",   "Left", "Right", "Down", "Up", "F6",
    "F5",     "F2",     "F3", "F4",  "End",  "Home",  "KP+",  "KP-"};

// The keys the screens of their own answer, beside the letters.
constexpr std::array<std::string_view, 16> screen_keys = {
    "Esc",  "Enter", "Backspace", "Tab", "Up", "Down", "Left", "Right",
    "PgUp", "PgDn",  "r",         "s",   "o",  "a",    ":",    "_"};

// The rest of the keyboard: function keys with Shift, Ctrl and Alt, and the keys no
// screen uses. Ctrl+C is left out: it ends the program at once, like Ctrl+Break.
constexpr std::array<std::string_view, 14> other_keys = {
    "F10",        "F11",   "F12",    "Shift+F1", "Ctrl+F1",      "Alt+F1",    "Shift+Left",
    "Ctrl+Right", "Alt+x", "Ctrl+z", "Ctrl+y",   "Ctrl+Shift+z", "Shift+Tab", "Alt+Backspace"};

// The 26 letters must stay in front: type_name draws its random names from indexes 0 to 25.
constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789 .-";

std::string press_key(host::Timeline& timeline, std::string_view name) {
  timeline.key(name);
  return "key " + std::string(name);
}

std::string any_key(host::Timeline& timeline, Random& random) {
  return choose(
      random,
      {
          {40,
           [&] { return press_key(timeline, one_of<std::string_view>(random, key_table_keys)); }},
          {25, [&] { return press_key(timeline, one_of<std::string_view>(random, screen_keys)); }},
          {10, [&] { return press_key(timeline, one_of<std::string_view>(random, other_keys)); }},
          {25,
           [&] {
             const char letter = letters[static_cast<std::size_t>(
                 uniform(random, 0, static_cast<int>(letters.size()) - 1))];
             // One time in five a letter becomes its capital, 32 lower in ASCII: 'q' is 113 and
             // 'Q' is 81. Digits, space, point and hyphen lie below 'a' and stay as they are.
             const std::string name(1, chance(random, 20) && letter >= 'a' ? letter - 32 : letter);
             return press_key(timeline, name);
           }},
      });
}

// A name for the name entries, then Enter or, now and then, Esc.
std::string type_name(host::Timeline& timeline, Random& random) {
  static constexpr std::array<std::string_view, 6> names = {picture_name, "A",        "B",
                                                            "AB",         "LONGNAME", "X_1"};
  std::string name(one_of<std::string_view>(random, names));
  // One name in ten is made up instead, 1 to 10 small letters long, so it can be longer than the
  // longest fixed name with its 8.
  if (chance(random, 10)) {
    name.clear();
    for (int i = uniform(random, 1, 10); i > 0; --i) {
      name += letters[static_cast<std::size_t>(uniform(random, 0, 25))];
    }
  }
  // A frame after each character spreads the typing out in time instead of sending the whole name
  // at one moment.
  for (const char c : name) {
    timeline.key(std::string_view(&c, 1));
    timeline.frames(1);
  }
  const char* end = chance(random, 85) ? "Enter" : "Esc";
  timeline.key(end);
  return "type " + name + " " + end;
}

// The pointer --------------------------------------------------------------------------

// The places of the editor screen: the menu items, the preview and the small items.
constexpr std::array<Spot, 17> editor_items = {{
    {160, 20},
    {215, 20},
    {260, 20},
    {215, 35},
    {260, 35},
    {210, 50},
    {250, 50},
    {160, 65},
    {215, 67},
    {260, 67},
    {210, 83},
    {265, 84},
    {160, 84},
    {180, 100},
    {250, 100},
    {180, 115},
    {240, 115},
}};
// These named spots repeat entries of editor_items, for the runs that need one certain item. If an
// item moves on the screen, both places have to change.
constexpr Spot exit_item{215, 20};
constexpr Spot load_item{260, 20};
constexpr Spot put_item{215, 35};
constexpr Spot save_item{260, 35};
constexpr Spot anim_item{260, 67};
constexpr Spot del_item{215, 67};
constexpr Spot repair_item{250, 100};
constexpr Spot get_color_item{240, 115};
constexpr Spot preview_item{160, 20};

// The file list's triangles and a name, the player's buttons.
constexpr std::array<Spot, 3> file_list_spots = {{{171, 60}, {171, 124}, {100, 70}}};
// The first spot lies on the >>EXIT<< text that screen_shown looks for: in cells of 8 pixels,
// 56,44 is column 7 of row 5, and the text covers columns 3 to 10.
constexpr std::array<Spot, 8> player_spots = {
    {{56, 44}, {200, 28}, {68, 12}, {196, 52}, {196, 60}, {64, 28}, {160, 150}, {136, 28}}};

Spot anywhere(Random& random) {
  return {uniform(random, 0, 319), uniform(random, 0, 199)};
}

// The 256 swatches stand 80 to a row, each 4 pixels wide and 7 high, from y = 137 down. For k =
// 200 the column is 40 and the row 2, which gives 161,155. The last row holds just 16 swatches,
// 240 to 255.
Spot swatch(Random& random) {
  const int k = uniform(random, 0, 255);
  return {4 * (k % 80) + 1, 137 + 7 * (k / 80) + 4};
}

// A pixel of the zoom area, on a cell or, now and then, on a grid line.
Spot zoom_spot(Random& random) {
  return {uniform(random, 1, 128), uniform(random, 1, 128)};
}

// Left six times in ten, right three times, both together once.
std::uint8_t some_buttons(Random& random) {
  const int pick = uniform(random, 0, 9);
  if (pick < 6) return platform::button_left;
  if (pick < 9) return platform::button_right;
  return platform::button_left | platform::button_right;
}

// Whatever is neither left alone nor right alone reads as both, so a value of 0 would too;
// some_buttons does not produce it.
std::string button_text(std::uint8_t buttons) {
  if (buttons == platform::button_left) return "left";
  if (buttons == platform::button_right) return "right";
  return "both";
}

std::string click(host::Timeline& timeline, std::uint8_t buttons, Spot spot) {
  timeline.click(buttons, spot.x, spot.y);
  return "click " + button_text(buttons) + " " + spot_text(spot);
}

// Press at the spot, through a few nearby spots a frame or two apart, release.
std::string drag(host::Timeline& timeline, Random& random, std::uint8_t buttons, Spot from) {
  // The frame after the press lets the button go down at the starting spot before the pointer
  // moves off it.
  timeline.move(from.x, from.y).press(buttons).frames(1);
  Spot at = from;
  const int moves = uniform(random, 1, 12);
  for (int i = 0; i < moves; ++i) {
    // Each move starts from the last one, so a drag of 12 moves can wander up to 144 pixels along
    // each axis. The log names the last point asked for, even if it lies off the screen.
    at = {at.x + uniform(random, -12, 12), at.y + uniform(random, -12, 12)};
    timeline.move(at.x, at.y).frames(uniform(random, 1, 2));
  }
  timeline.release().frames(2);
  return "drag " + button_text(buttons) + " " + spot_text(from) + " to " + spot_text(at);
}

std::string hold(host::Timeline& timeline, Random& random, std::uint8_t buttons, Spot spot) {
  const int ms = uniform(random, 200, 2500);
  // The pointer stays put while the button is down, for 0.2 to 2.5 seconds, so an item that
  // repeats while held gets time to do so.
  timeline.move(spot.x, spot.y).press(buttons).ms(ms).release().frames(2);
  return "hold " + button_text(buttons) + " " + spot_text(spot) + " for " + std::to_string(ms) +
         " ms";
}

std::string move(host::Timeline& timeline, Random& random) {
  const Spot spot = anywhere(random);
  const int steps = uniform(random, 1, 6);
  for (int i = 0; i < steps; ++i) {
    // Unlike a drag, each point is drawn around the same centre, up to 20 pixels away, and no
    // button is pressed. The log gives the centre, not the points.
    timeline.move(spot.x + uniform(random, -20, 20), spot.y + uniform(random, -20, 20)).frames(1);
  }
  return "move about " + spot_text(spot);
}

std::string wait(host::Timeline& timeline, Random& random) {
  const int frames = uniform(random, 1, 90);
  timeline.frames(frames);
  return "wait " + std::to_string(frames) + " frames";
}

// The pointer anywhere: a click, a drag, a held button or a movement.
std::string any_pointer(host::Timeline& timeline, Random& random) {
  return choose(
      random,
      {
          {40, [&] { return click(timeline, some_buttons(random), anywhere(random)); }},
          {20, [&] { return drag(timeline, random, some_buttons(random), anywhere(random)); }},
          {5, [&] { return hold(timeline, random, some_buttons(random), anywhere(random)); }},
          {35, [&] { return move(timeline, random); }},
      });
}

// A command and time for its messages, then what opens the next screen.
constexpr int message_ms = 800;

// The 300 ms give the name entry time to come up before the first character. Nothing checks that
// it did: the name is typed into whatever screen is there.
std::string then_name(host::Timeline& timeline, Random& random, std::string done) {
  timeline.ms(300);
  return done + "; " + type_name(timeline, random);
}

// Short runs that open the screens which need something first.
std::string editor_run(host::Timeline& timeline, Random& random) {
  return choose(
      random,
      {
          {3,
           [&] {
             timeline.key("F8");
             return then_name(timeline, random, "key F8");
           }},
          {3,
           [&] {
             timeline.key("s");
             return then_name(timeline, random, "key s");
           }},
          {3,
           [&] {
             // The click is an argument, so its events are on the timeline before then_name adds
             // its wait and the name.
             return then_name(timeline, random, click(timeline, platform::button_left, save_item));
           }},
          {3, [&] { return click(timeline, platform::button_left, load_item); }},
          // The answers come as steps on the question's own screen.
          {2, [&] { return click(timeline, platform::button_left, exit_item); }},
          {2, [&] { return click(timeline, platform::button_left, del_item); }},
          {4,
           [&] {
             std::string done;
             // One to three clicks on the same item, each followed by time for its messages, come
             // before the one that opens the animation, so that click does not fall into a message
             // still on show.
             for (int i = uniform(random, 1, 3); i > 0; --i) {
               done += click(timeline, platform::button_left, put_item) + "; ";
               timeline.ms(message_ms);
             }
             return done + click(timeline, platform::button_left, anim_item);
           }},
          {3,
           [&] {
             // Kept as a statement of its own so that the click on the swatch is sure to come
             // before the drag in the zoom area.
             std::string done = click(timeline, platform::button_left, swatch(random));
             return done + "; " + drag(timeline, random, platform::button_left, zoom_spot(random));
           }},
          {2, [&] { return hold(timeline, random, platform::button_left, put_item); }},
          {1, [&] { return click(timeline, platform::button_left, repair_item); }},
          {1, [&] { return click(timeline, platform::button_left, get_color_item); }},
          {1, [&] { return click(timeline, some_buttons(random), preview_item); }},
      });
}

// The weights add up to 100 and read as percent. The runs get 12 of them, so a single run of
// weight 3 in 28 makes up about 1.3 percent of these steps.
std::string editor_step(host::Timeline& timeline, Random& random) {
  return choose(
      random,
      {
          {30,
           [&] { return press_key(timeline, one_of<std::string_view>(random, key_table_keys)); }},
          {18,
           [&] {
             return click(timeline, some_buttons(random), one_of<Spot>(random, editor_items));
           }},
          {8, [&] { return click(timeline, some_buttons(random), swatch(random)); }},
          {10, [&] { return click(timeline, some_buttons(random), zoom_spot(random)); }},
          {10, [&] { return drag(timeline, random, some_buttons(random), zoom_spot(random)); }},
          {12, [&] { return editor_run(timeline, random); }},
          {12, [&] { return any_pointer(timeline, random); }},
      });
}

// Each screen gets mostly input it answers, plus a share of any key or pointer action. The switch
// has no default, so a compiler that warns about unhandled enumerators will point here when a
// screen is added.
std::string screen_step(host::Timeline& timeline, Random& random, Screen screen) {
  switch (screen) {
    case Screen::name_entry:
      return choose(random, {{55, [&] { return type_name(timeline, random); }},
                             {45, [&] { return any_key(timeline, random); }}});
    case Screen::file_list:
      return choose(random, {
                                {35,
                                 [&] {
                                   // The first two spots hit the triangles by which screen_shown
                                   // knows this list: 171 / 8 is column 21, and 60 / 8 and 124 / 8
                                   // are rows 7 and 15.
                                   return click(timeline, platform::button_left,
                                                one_of<Spot>(random, file_list_spots));
                                 }},
                                {10,
                                 [&] {
                                   return hold(timeline, random, platform::button_left,
                                               one_of<Spot>(random, file_list_spots));
                                 }},
                                {20, [&] { return any_pointer(timeline, random); }},
                                {35, [&] { return any_key(timeline, random); }},
                            });
    // The y can also come out of any_key: a quarter of its picks are single characters and one in
    // 39 of those is a y, which adds about 0.6 percent.
    case Screen::exit_question:
      // Mostly no: a yes ends the session through the exit picture.
      return choose(random, {{3, [&] { return press_key(timeline, "y"); }},
                             {97, [&] { return any_key(timeline, random); }}});
    // The O on offer comes up through screen_keys and the letters, so the bulk of the steps here
    // press something else and the question may take several steps.
    case Screen::del_question:
      return any_key(timeline, random);
    case Screen::help:
      return choose(random,
                    {{45, [&] { return move(timeline, random); }},
                     {35, [&] { return press_key(timeline, chance(random, 50) ? "Up" : "Down"); }},
                     {10, [&] { return press_key(timeline, "Esc"); }},
                     {10, [&] { return any_key(timeline, random); }}});
    case Screen::picture_view: {
      static constexpr std::array<std::string_view, 5> view_keys = {"Up", "Down", "r", "s", "Esc"};
      return choose(
          random,
          {{70, [&] { return press_key(timeline, one_of<std::string_view>(random, view_keys)); }},
           {30, [&] { return any_key(timeline, random); }}});
    }
    case Screen::take_screen:
      return choose(random,
                    {{45, [&] { return move(timeline, random); }},
                     {35, [&] { return click(timeline, platform::button_left, anywhere(random)); }},
                     {20, [&] { return any_key(timeline, random); }}});
    // Stopped and playing share one mix, so the same buttons are also tried while the animation
    // runs.
    case Screen::animation_stopped:
    case Screen::animation_playing:
      return choose(random, {
                                {45,
                                 [&] {
                                   return click(timeline, some_buttons(random),
                                                one_of<Spot>(random, player_spots));
                                 }},
                                {10,
                                 [&] {
                                   return hold(timeline, random, some_buttons(random),
                                               one_of<Spot>(random, player_spots));
                                 }},
                                {20, [&] { return any_pointer(timeline, random); }},
                                {10, [&] { return wait(timeline, random); }},
                                {8, [&] { return press_key(timeline, "Esc"); }},
                                {7, [&] { return any_key(timeline, random); }},
                            });
    case Screen::font_editor:
      return choose(random, {{75, [&] { return any_pointer(timeline, random); }},
                             {25, [&] { return any_key(timeline, random); }}});
    // The editor comes here when its main loop is not running: something else holds the program,
    // so the general mix below is used instead of editor_step.
    case Screen::editor:
    case Screen::exit_picture:
    case Screen::count:
      break;
  }
  // A screen not told apart: anything at all.
  return choose(random, {{40, [&] { return any_pointer(timeline, random); }},
                         {45, [&] { return any_key(timeline, random); }},
                         {10, [&] { return press_key(timeline, "Esc"); }},
                         {5, [&] { return wait(timeline, random); }}});
}

}  // namespace

std::string add_step(host::Timeline& timeline, const StepContext& context, Random& random) {
  // Now and then anything at all, whatever the screen, so that every screen also gets
  // the keys and clicks meant for the others.
  if (chance(random, 10)) {
    // This comes before the look at the screen, so it also applies to the questions, and a wait
    // can fall on screens whose own mix has none.
    return choose(random, {{45, [&] { return any_key(timeline, random); }},
                           {45, [&] { return any_pointer(timeline, random); }},
                           {10, [&] { return wait(timeline, random); }}});
  }
  // The display alone is not enough: it can look like the editor while another screen or a long
  // command holds the program. Both conditions must hold before clicks are aimed at the editor's
  // items.
  if (context.screen == Screen::editor && context.main_loop_running) {
    return editor_step(timeline, random);
  }
  return screen_step(timeline, random, context.screen);
}

}  // namespace monkey
