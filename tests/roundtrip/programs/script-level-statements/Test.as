// Statements after the package block of Test.as (loops, branches, try/catch, script variables) that run before the constructor and feed it.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        public static var fromScript:String = "unset";

        public function Test() {
            trace("constructor sees", fromScript, startupLog.length);
            trace("log", startupLog.join(" "));
            trace("table", table.join(","), "sum", tableSum);
            trace("mode", mode, "checked", checked);
            startupLog.push("ctor");
            trace("last", startupLog[startupLog.length - 1], bump(), bump());
        }
    }
}

var startupLog:Array = ["init"];
var table:Array = [];
var tableSum:Number = 0;
var mode:String;
var checked:Boolean = false;
var counter:int = 40;

trace("script level start", startupLog.length, Test.fromScript);

for (var i:int = 1; i <= 5; i++) {
    table.push(i * i - 1);
    if (i & 1) {
        tableSum += i / 2;
    }
}

if (tableSum > 4) {
    mode = "large";
} else if (tableSum > 2) {
    mode = "medium";
} else {
    mode = "small";
}

try {
    var n:Object = null;
    startupLog.push(n.missing);
} catch (e:TypeError) {
    startupLog.push("caught" + e.errorID);
    checked = true;
}

switch (table.length) {
    case 5:
        startupLog.push("five");
        break;
    default:
        startupLog.push("other");
}

Test.fromScript = "set:" + i;
startupLog.push("end");
trace("script level end", mode, i);

function bump():int {
    return ++counter;
}
