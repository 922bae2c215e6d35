package 
{
	import flash.display.*;

	public class Test extends Sprite
	{
		public var state:int;

		public function Test()
		{
			super();
			try
			{
				trace("r0 " + m0(-2));
			}
			catch(e:*)
			{
				trace("x0 " + e);
			}
			try
			{
				trace("r1 " + m0(10));
			}
			catch(e:*)
			{
				trace("x1 " + e);
			}
			trace("end");
		}

		public function m0(param1:int) : int
		{
			// no structure says where the instruction at offset 45 goes: printed as a state machine
			var _state:int = 0;
			var _stack0:*;
			states: for(;;)
			{
				switch(_state)
				{
				case 0:
					var _loc_2:int = 8 + param1;
					var _loc_3:int = -2;
					var _loc_4:int = 15;
				case 16:
					_loc_4--;
					if(_loc_4 <= 0)
					{
						_state = 215; continue states;
					}
				case 27:
					trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
					switch(_loc_3 & 3)
					{
					case 0:
						_state = 189; continue states;
					case 1:
						_state = 189; continue states;
					case 2:
						_state = 189; continue states;
					case 3:
						_state = 110; continue states;
					default:
						_state = 189; continue states;
					}
				case 62:
					trace("m0 j5 " + );
					_loc_4--;
					if(_loc_4 <= 0)
					{
						_state = 215; continue states;
					}
				case 86:
					trace((("m0 b5 " + _loc_2) + " ") + _loc_3);
					_loc_3--;
					_loc_2++;
					_stack0 = _loc_2;
					_state = 141; continue states;
				case 110:
					trace((("m0 b6 " + _loc_2) + " ") + _loc_3);
					_loc_3++;
					_loc_2 = _loc_2 ^ 6;
					_stack0 = 24;
					if(_loc_3 !== 14)
					{
						_state = 62; continue states;
					}
				case 141:
					trace("m0 j7 " + _stack0);
					_loc_4--;
					if(_loc_4 <= 0)
					{
						_state = 215; continue states;
					}
				case 162:
					trace((("m0 b7 " + _loc_2) + " ") + _loc_3);
					_loc_3++;
					_loc_2 = _loc_2 + _loc_2;
					_stack0 = _loc_3;
					_state = 141; continue states;
				case 189:
					trace((("m0 b8 " + _loc_2) + " ") + _loc_3);
					_loc_3 = _loc_3 + _loc_3;
					_loc_2++;
					_state = 16; continue states;
				case 215:
					trace((("m0 fuel " + _loc_2) + " ") + _loc_3);
					return _loc_2;
				}
			}
		}
	}
}
