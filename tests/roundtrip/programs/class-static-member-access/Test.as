// Statics reached unqualified and through class names from instance and static code, statics of a base class seen from a subclass, and a static sharing a name with an instance field.
package {
    import flash.display.Sprite;
    import units.Unit;
    import units.UnitBig;

    public class Test extends Sprite {
        private static var instances:int;
        private var own:int = ++instances;

        public function Test() {
            var a:Unit = new Unit("a");
            trace("after a", Unit.total, Unit.describe(), a.scaled(2));
            var b:UnitBig = new UnitBig("b");
            trace("after b", Unit.total, UnitBig.total, b.name, UnitBig.name);
            trace("report", b.report());
            trace("static report", UnitBig.staticReport());
            UnitBig.name = "renamed";
            b.name = "inst";
            trace("renamed", b.report());
            var f:Function = Unit.describe;
            new Unit("c");
            trace("static closure", f(), instances, own);
            var cls:Class = UnitBig;
            trace("through Class", cls.total, cls.name, Object(b).constructor.total);
        }
    }
}
