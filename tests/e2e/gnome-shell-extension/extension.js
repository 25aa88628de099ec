// Loaded only by the end-to-end tests' GNOME Shell (45 and later, which load an extension as a
// module): unsafe mode opens org.gnome.Shell.Eval, through which the tests ask the shell which
// windows it lists and whether its overview shows.
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

export default class FrostlumeTests extends Extension {
    enable() {
        global.context.unsafe_mode = true;
    }

    disable() {
        global.context.unsafe_mode = false;
    }
}
