-- Cubewright demo game.
-- The engine calls lua_onInitGame once, lua_loop every frame and
-- lua_onUninitGame at the end; lua_getNbObjects tells it how many script
-- object types the game has. Each type n is four functions, lua_load_n,
-- lua_manage_n, lua_draw_n and lua_unload_n, for the objects of that type
-- placed in world.dat.

local title, bell, chime
local bellKeyWasDown = false

function lua_onInitGame()
  title = load2DSprite("title.png")
  bell = loadSound("sound/bell.wav")
  chime = loadSound("sound/chime.wav")
  playSound(chime)
  setFogColor(24, 32, 48)
  print("demo started")
end

function lua_getNbObjects()
  return 1
end

-- Script object type 0: a gem hovering over the ground. The player picks it
-- up by coming close: it is counted in the global variable "gems", chimes
-- and rises into the sky. Its model is loaded while any gem is near the
-- camera, and freed when none is.
local gemModel
local gemPickupDistance = 6
local gemRiseSpeed = 40  -- world units a second
local gemRiseHeight = 80

function lua_load_0()
  gemModel = load3DModel("obj_objects/gem.obj")
end

function lua_unload_0()
  unload3DModel(gemModel)
  gemModel = nil
end

-- A gem's first local variable is how far it has risen: 0 until picked up.
function lua_manage_0()
  local risen = getObjectLocalVariable1()
  if risen == 0 and getDistanceToPlayer() < gemPickupDistance then
    addToGlobalVar("gems", 1)
    playSound(chime)
    risen = 0.001
  end
  if risen > 0 and risen < gemRiseHeight then
    local step = gemRiseSpeed * getPeriodDuration() / 1000000
    local x, y, z = getCurrentObjectPosition()
    setCurrentObjectPosition(x, y + step, z)
    setObjectLocalVariable1(risen + step)
  end
end

-- Drawn where the gem is, turning once every 3.6 seconds. While a gem is
-- drawn the current object is the one managed last, not the gem drawn, so
-- all gems turn together on the clock.
function lua_draw_0()
  rotatePosition(0, getTime() % 3600 / 10, 0)
  draw3DModel(gemModel)
end

-- Rings the bell once per press of the b key, counting the rings in a
-- global variable (global variables are what a savegame keeps).
local function ringOnKey()
  -- The editor has keys of its own.
  local down = isEditorMode() == 0 and (getKey("b") == 1 or getKey("B") == 1)
  if down and not bellKeyWasDown then
    playSound(bell)
    addToGlobalVar("rings", 1)
  end
  bellKeyWasDown = down
end

function lua_loop()
  ringOnKey()
  addToGlobalVar("frames", 1)

  clearBackground()
  draw2DWorld()
  local width, height = getWindowSize()
  setColor(255, 255, 255, 255)
  draw2DSprite(title, (width - 512) / 2, height / 4 - 64)

  drawTextCenter("Press B to ring the bell, Escape for the menu")
  setColor(160, 200, 255, 255)
  drawText("Rings: " .. getGlobalVar("rings") .. "   gems: " .. getGlobalVar("gems"), 20, height - 80)
  drawText("Frames: " .. getGlobalVar("frames") .. "   time: " .. getTime() .. " ms", 20, height - 44)
  if isPlayingSound(bell) == 1 then
    setColor(255, 220, 120, 255)
    drawText("ding!", width - 120, height - 80)
  end
  setColor(255, 255, 255, 255)
end

-- What the script loaded it unloads here: the engine checks at shutdown
-- that no sprite or model is left. (The gem's model goes with lua_unload_0,
-- which the engine calls after this while the type is loaded.)
function lua_onUninitGame()
  unload2DSprite(title)
  print("rang the bell " .. getGlobalVar("rings") .. " times")
end
