// switch inside loops: break leaves only the switch, continue goes to the next iteration, return leaves the loop and function.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var ops:Vector.<String> = new <String>["push 3", "push 4", "add", "skip", "push 5", "mul", "dup", "end", "push 99"];

        public function Test() {
            trace("result " + run(ops));
            var text:String = "a1-b2 c3";
            var letters:String = "", digits:int = 0, other:int = 0;
            for (var i:int = 0; i < text.length; i++) {
                var ch:String = text.charAt(i);
                switch (ch) {
                    case "-":
                        other += 10;
                        continue;
                    case " ":
                        other++;
                        break;
                    case "1": case "2": case "3":
                        digits += int(ch);
                        continue;
                    default:
                        letters += ch;
                }
                letters += ".";
            }
            trace(letters + " " + digits + " " + other);
            var state:int = 0;
            var trail:Array = [];
            var guard:int = 0;
            while (state != 4 && guard++ < 20) {
                trail.push(state);
                switch (state) {
                    case 0: state = 2; break;
                    case 1: state = 4; break;
                    case 2: state = guard > 3 ? 1 : 3; break;
                    case 3: state = 0; continue;
                }
            }
            trace("states " + trail.join(">") + " guard " + guard);
            var n:int = 0;
            var seen:Array = [];
            do {
                seen.push(n);
                switch (n % 4) {
                    case 0: n += 3; continue;
                    case 3: n += 2; break;
                    default: n += 1;
                }
                n *= 2;
            } while (n < 50);
            trace("n " + n + " via " + seen.join(","));
        }

        private function run(prog:Vector.<String>):int {
            var stack:Array = [];
            for each (var line:String in prog) {
                var parts:Array = line.split(" ");
                switch (parts[0]) {
                    case "push":
                        stack.push(int(parts[1]));
                        break;
                    case "add":
                        stack.push(stack.pop() + stack.pop());
                        break;
                    case "mul":
                        stack.push(stack.pop() * stack.pop());
                        break;
                    case "skip":
                        continue;
                    case "end":
                        return stack.pop();
                    default:
                        trace("unknown " + parts[0]);
                        continue;
                }
                trace("stack " + stack.join(","));
            }
            return -1;
        }
    }
}
