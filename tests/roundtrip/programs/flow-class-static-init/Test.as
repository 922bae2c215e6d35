// Control flow in class static initialisation: statements in the class body with loops, if/else, switch and try, and static methods.
package {
    import flash.display.Sprite;
    import data.Table;

    public class Test extends Sprite {
        private static var squares:Array = [];
        private static var kind:String;
        private static var i:int;

        {
            for (i = 1; i <= 6; i++) {
                if (i == 4) continue;
                squares.push(i * i);
            }
            switch (squares.length) {
                case 5: kind = "five"; break;
                default: kind = "other";
            }
        }

        public function Test() {
            trace("squares " + squares.join(",") + " " + kind);
            trace("table " + Table.names.join("|") + " size " + Table.size);
            trace("lookup " + Table.lookup("b") + " " + Table.lookup("zz"));
            trace("state " + Table.state);
            trace("evens " + Table.evens(9));
        }
    }
}
