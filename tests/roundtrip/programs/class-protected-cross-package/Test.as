// Protected instance and static members of a base class used and overridden by a subclass in another package.
package {
    import flash.display.Sprite;
    import base.Widget;
    import ui.Button;

    public class Test extends Sprite {
        public function Test() {
            var w:Widget = new Widget();
            var ok:Button = new Button("OK");
            var cancel:Button = new Button("Cancel");
            trace("render", w.render(), ok.render(), cancel.render());
            trace("grow", ok.grow(4), ok.render());
            trace("peek", ok.peek(cancel), cancel.peek(ok));
            var list:Array = [w, ok, cancel, new Button("Later")];
            var out:Array = [];
            for each (var item:Widget in list) {
                out.push(item.render().length);
            }
            trace("lengths", out.join(","), Widget.nextIdFor());
            var o:Object = ok;
            trace("hidden from outside", "id" in o, "width" in o, "render" in o);
        }
    }
}
