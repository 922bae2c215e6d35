// Control flow in script-level code and in a package function: if chains, loops, switch and try that run before the constructor.
package {
    import flash.display.Sprite;
    import util.tally;

    public class Test extends Sprite {
        public static var boot:Array = [];

        public function Test() {
            for (var i:int = 0; i < boot.length; i++) {
                if (boot[i] == "fin") continue;
                trace("boot " + i + " " + boot[i]);
            }
            trace("tally " + tally([1, -2, 3, 0, 9, -7]) + " " + tally([]));
        }
    }
}
var steps:int = 0;
for (var i:int = 0; i < 10; i++) {
    if (i % 3 == 0) continue;
    if (i > 7) break;
    steps += i;
}
Test.boot.push("steps=" + steps);
switch (steps % 4) {
    case 0: Test.boot.push("mod0"); break;
    case 1:
    case 2: Test.boot.push("mod12");
    default: Test.boot.push("fall");
}
try {
    if (steps > 10) throw new Error("big " + steps);
    Test.boot.push("small");
} catch (e:Error) {
    Test.boot.push(e.message);
} finally {
    Test.boot.push("fin");
}
var w:int = 3;
while (w-- > 0) Test.boot.push(w > 0 ? "w" + w : "last");
trace("script level done " + Test.boot.length);
